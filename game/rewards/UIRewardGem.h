#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Timer.h"
#include "game/core/ListenerSet.h"

namespace hm {

class BaseUI;
class Text;
class Transform;

// A fixed number of gems for an advertisement, flying from a point in the world when paid.
// Opens on OnRewardGem with that point; its advertisement button pulses while it is open. Built
// by RewardPopupPrefabs.
class UIRewardGem : public Component {
public:
    Ref<BaseUI> popup;  // the BaseUI on the same object, taken in Awake
    TimerHandle disposable;
    Ref<Transform> btnAds;
    Ref<Text> txtGem;
    int gem = 20;
    Ref<Transform> targetFx;  // where the gems fly from; may be empty

    void OnRewardGem(Transform* target);
    void OnOpenPopup();
    void OnClosePopup();
    void ButtonAds();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
