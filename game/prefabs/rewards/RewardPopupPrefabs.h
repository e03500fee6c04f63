#pragma once

#include "engine/core/Template.h"

namespace hm {

class GameObject;
class Transform;

// The three reward popups, each hidden at start with its component on the root:
//   "UIRewardGold"  a chest of gold: "Amount" (txtGold), "BtnAds" (the pulsing video button), "BtnClose"
//   "UIRewardGem"   the same for gems: "Amount" (txtGem), "BtnAds", "BtnClose"
//   "UIBoost"       the double-experience offer: "BtnAds" (starts the boost after a video), "BtnClose"
class RewardPopupPrefabs {
public:
    static constexpr const char* kGold = "UIRewardGold";
    static constexpr const char* kGem = "UIRewardGem";
    static constexpr const char* kBoost = "UIBoost";

    static GameObject* BuildGold(const Template& placement, Transform* parent);
    static GameObject* BuildGem(const Template& placement, Transform* parent);
    static GameObject* BuildBoost(const Template& placement, Transform* parent);
};

}  // namespace hm
