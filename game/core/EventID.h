/*
 * Numbers the game's events so that templates such as EventParam and ListenerSet can be
 * specialised by event at compile time.
 */
#pragma once

#include <cstdint>

namespace hm {

// Every event of the game's bus. The parameter each one carries is fixed in EventParam.h.
enum class EventID : int32_t {
    OnChangeAnimPlayer = 0,
    OnChangeSkin = 1,
    OnUpdateUISkin = 2,
    UpgradeStats = 3,
    ActionShowMiniGame = 4,
    OnChangeLaguage = 5,
    OnChangeFont = 6,
    OnShowUIAction = 7,
    OnShowUIMachine = 8,
    OnShowUIOder = 9,
    OnShowUICustomer = 10,
    OnShowUIStorage = 11,
    OnShowUITree = 12,
    OnShowUICoins = 13,
    OnShowLoading = 14,
    OnChangeGold = 15,
    OnChangeGem = 16,
    OnChangeExp = 17,
    OnLevelUp = 18,
    OnChangeProduct = 19,
    ViewCameraFollowName = 20,
    OnBuyMoreProduct = 21,
    OnChangeMainUI = 22,
    OnShowUIDeco = 23,
    OnChangeDeco = 24,
    OnChangeTutorial = 25,
    OnAnimationEndLoading = 26,
    OnRewardGem = 27,
    OnRewardGold = 28,
    OnUpdateMission = 29,
    OnBundle = 30,
};

// One past the highest id: the values run from 0 to OnBundle = 30 without gaps, which makes 31. An
// event added at the end has to raise it too.
inline constexpr int kEventIDCount = 31;

}  // namespace hm
