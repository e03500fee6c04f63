#include "game/commerce/DetectLongPress.h"

namespace hm {

namespace {

constexpr TimerOptions kWhileEnabled{false, TimerBinding::EnabledState};

}  // namespace

void DetectLongPress::OnPointerDown(const PointerEventData& /*data*/) {
    // A press after a lost release must not leave the old timers running beside the new ones.
    Cancel();
    onPressedOverSeconds.Invoke();
    delay_ = Timer::Once(
        kHoldDelay, this,
        [this] {
            repeat_ = Timer::Interval(
                seconds, this, [this] { onPressedOverSeconds.Invoke(); }, kWhileEnabled);
        },
        kWhileEnabled);
}

void DetectLongPress::OnPointerUp(const PointerEventData& /*data*/) {
    Cancel();
}

void DetectLongPress::OnPointerExit(const PointerEventData& /*data*/) {
    Cancel();
}

void DetectLongPress::Cancel() {
    repeat_.Dispose();
    delay_.Dispose();
}

}  // namespace hm
