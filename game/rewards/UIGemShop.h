#pragma once

#include "engine/core/GameObject.h"
#include "game/rewards/OfferPanel.h"

namespace hm {

class SpecialCountdown;

// Packs of gems and the double-experience boost, whose offer carries a mark while a boost runs.
class UIGemShop : public OfferPanel {
public:
    Ref<GameObject> booster;  // the boost indicator on the farm screen
    Ref<SpecialCountdown> countdown;
    Ref<GameObject> purchased;  // the running mark on the boost offer
    bool isBoosting = false;

    void OnOpenPopup() override;

    void Start() override;

private:
    bool BoostRuns() const;
};

}  // namespace hm
