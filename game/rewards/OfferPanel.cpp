/*
 * Runs the bounce cycle of an open offer panel: opening starts a repeating timer, each tick
 * bounces the offer at id and moves id on, and closing disposes the timer.
 */
#include "game/rewards/OfferPanel.h"

#include "game/rewards/AttentionBounce.h"
#include "game/services/TenjinController.h"
#include "game/ui/BaseUI.h"

namespace hm {

void OfferPanel::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void OfferPanel::OnOpenPopup() {
    disposable.Dispose();
    disposable = Timer::Interval(AttentionBounce::kPeriod, this, [this] {
        if (tfAnim.empty()) return;
        if (id < 0 || id >= int(tfAnim.size())) id = 0;
        Transform* offer = tfAnim[size_t(id)].Get();
        const Ref<OfferPanel> self(this);
        const auto advance = [self] {
            // Wraps after the last offer: with three offers, id 2 gives (2 + 1) % 3 = 0.
            if (OfferPanel* panel = self.Get()) panel->id = (panel->id + 1) % int(panel->tfAnim.size());
        };
        // An empty slot advances id by itself, or the cycle would stay stuck on it.
        if (offer)
            AttentionBounce::Play(offer, advance);
        else
            advance();
    });
    TenjinController::CustomEvent(OpenedEvent());
}

void OfferPanel::OnClosePopup() {
    disposable.Dispose();
}

}  // namespace hm
