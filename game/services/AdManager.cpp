#include "game/services/AdManager.h"

namespace hm {

void AdManager::ShowRewardedAd(RewardCallback /*_rewardCallback*/) {}

void AdManager::ShowInterstitial() {}

void AdManager::Awake() {
    Instance = this;
}

}  // namespace hm
