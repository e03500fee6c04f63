#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

// The advertising facade the game calls. No ad network is connected yet, so no advertisement
// is ever ready and asking for one does nothing, exactly as when the network has
// none loaded. Virtual so that an ad network (or a test) can take its place.
class AdManager : public Component {
public:
    using RewardCallback = std::function<void()>;

    static inline Ref<AdManager> Instance;

    // Shows a rewarded advertisement when one is ready and runs _rewardCallback once the reward
    // is earned; gives no sign when none was ready.
    virtual void ShowRewardedAd(RewardCallback _rewardCallback);
    // Shows an interstitial when one is loaded and the welcome period is over; none ever is yet.
    virtual void ShowInterstitial();

    void Awake() override;
};

}  // namespace hm
