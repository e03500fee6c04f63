/*
 * Moves a displayed number toward a true value over time. SetValue records the true value, Expect
 * and Arrive decide when a rise may show, and Update runs the count and starts one by itself once
 * nothing is awaited.
 */
#include "game/presentation/CountUpText.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"

namespace hm {

void CountUpText::Awake() {
    if (!text) text = GetComponent<Text>();
}

void CountUpText::SetValue(double value) {
    value_ = value;
    if (!known_ || value < shown_) {
        // The first balance, and spending, show at once.
        known_ = true;
        counting_ = false;
        goal_ = value;
        Show(value);
    }
}

void CountUpText::Expect() {
    // Only the first pending income resets the wait; later ones leave it running until an arrival
    // resets it.
    if (expected_ == 0) held_ = 0.f;
    ++expected_;
}

// From 100 to 130 with three expected, the first arrival counts to 110. The last goes straight to
// value_, so rounding or a cut-short count leaves no remainder.
void CountUpText::Arrive() {
    if (expected_ <= 0) return;
    // This arrival's share of the rise still to show.
    const double step = std::max(0.0, value_ - shown_) / double(expected_);
    --expected_;
    held_ = 0.f;
    CountTo(expected_ == 0 ? value_ : shown_ + step);
}

void CountUpText::CountTo(double goal) {
    from_ = shown_;
    goal_ = goal;
    elapsed_ = 0.f;
    counting_ = goal_ != shown_;
}

void CountUpText::Update() {
    if (expected_ > 0) {
        held_ += Time::deltaTime();
        if (held_ >= kHoldSeconds) expected_ = 0;
    }
    if (!counting_ && expected_ == 0 && shown_ != value_) CountTo(value_);
    if (!counting_) return;
    elapsed_ += Time::deltaTime();
    const double k = std::clamp(double(elapsed_) / kCountSeconds, 0.0, 1.0);
    if (k >= 1.0) counting_ = false;
    Show(from_ + (goal_ - from_) * k);
}

void CountUpText::Show(double value) {
    const double before = std::floor(shown_);
    shown_ = value;
    Text* label = text.Get();
    if (label && (std::floor(value) != before || label->text.empty()))
        label->text = CurrencyManager::Convert(std::floor(value));
}

}  // namespace hm
