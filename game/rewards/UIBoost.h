#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class BaseUI;
class SpecialCountdown;

// The offer of the 30-minute double-experience boost. The HUD's boost button shows it; its
// advertisement button starts the boost once the video has paid. Built by RewardPopupPrefabs.
class UIBoost : public Component {
public:
    Ref<BaseUI> popup;                // the BaseUI on the same object, taken in Awake
    float gold = 0.f;                 // set by the builder; nothing reads it
    Ref<SpecialCountdown> countdown;  // the boost to start; SpecialCountdown::instance when empty

    void Show();
    void Hide();
    void OnOpenPopup() {}
    void OnClosePopup() {}
    // Starts the boost after a completed rewarded video and closes the offer.
    void ButtonAds();

    void Awake() override;
};

}  // namespace hm
