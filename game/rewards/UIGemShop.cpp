#include "game/rewards/UIGemShop.h"

#include "game/farm/SpecialCountdown.h"

namespace hm {

bool UIGemShop::BoostRuns() const {
    const SpecialCountdown* boost = countdown.Get();
    return boost && boost->countdownActive;
}

void UIGemShop::Start() {
    if (BoostRuns()) {
        if (GameObject* o = booster.Get()) o->SetActive(true);
        isBoosting = true;
    }
}

void UIGemShop::OnOpenPopup() {
    // The mark follows the boost both ways: one that ended since the last opening shows no mark.
    if (GameObject* o = purchased.Get()) o->SetActive(BoostRuns());
    OfferPanel::OnOpenPopup();
}

}  // namespace hm
