#pragma once

#include <random>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Timer.h"
#include "game/core/GameRandom.h"
#include "game/core/ListenerSet.h"

namespace hm {

class BaseUI;
class Text;
class Transform;

// The gold a rewarded chest offers for an advertisement: a new amount from 300 to 499 at every
// opening. Opens on OnRewardGold; its advertisement button pulses while it is open. Built by
// RewardPopupPrefabs.
class UIRewardGold : public Component {
public:
    static constexpr int kMinGold = 300;
    static constexpr int kMaxGold = 499;

    Ref<BaseUI> popup;  // the BaseUI on the same object, taken in Awake
    TimerHandle disposable;
    Ref<Transform> btnAds;
    Ref<Text> txtGold;
    float gold = 0.f;

    void OnRewardGold(Transform* chest);  // the chest is not used
    void OnOpenPopup();
    void OnClosePopup();
    void ButtonAds();
    void SeedRandom(unsigned seed) { random_.seed(seed); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
    std::mt19937 random_{GameRandom::NextSeed()};
};

}  // namespace hm
