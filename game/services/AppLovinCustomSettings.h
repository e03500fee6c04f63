#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AdNetwork.h"

namespace hm {

// The wrapper of the advertising network: it holds the SDK key and the three ad units, listens
// to the network's events, loads the interstitial and the rewarded advertisement and loads them
// again with a back-off, and turns a received reward into a call of the game's reward callback.
// Without a network no advertisement is ever ready.
class AppLovinCustomSettings : public Component {
public:
    using RewardCallback = std::function<void()>;

    // Settings. Never written to the log.
    std::string sdkKey;
    std::string userId;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    // Consecutive load failures, one count for the interstitial and the rewarded format alike:
    // a load of either resets the back-off of both.
    int retryAttempt = 0;
    std::string rewardedAdUnitId;

    Ref<AdNetwork> network;

    // Seconds before the next try after `attempt` consecutive failures: 2, 4, … 64, then 64.
    static double RetryDelay(int attempt);

    void InitializeBannerAds();
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    // Runs the callback of the view that earned the reward, once: it is released as it runs, so a
    // second report for the same view, or a late one for a view already paid, pays nothing.
    void RewardEarned();

    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdNetwork::Error& error);
    void OnInterstitialHiddenEvent(const std::string& adUnitId);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdNetwork::Error& error);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdNetwork::Error& error);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdNetwork::Error& error);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);

protected:
    // The callback of the latest rewarded view that was shown, until it has paid or the view
    // failed to display.
    std::shared_ptr<RewardCallback> rewardCallback;

    // The error's text with every setting blanked out, for the log.
    std::string Masked(const AdNetwork::Error& error) const;

private:
    void LoadFailed(const char* format, const char* retry, const AdNetwork::Error& error,
                    void (AppLovinCustomSettings::*load)());
};

}  // namespace hm
