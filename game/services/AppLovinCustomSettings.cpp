/*
 * Keeps an interstitial and a rewarded advertisement loading through a cycle driven by events. An
 * Initialize call hooks up a format's events and starts its first load. From then on a view that
 * closes or cannot be shown asks for the next load at once, and a failed load asks again after a
 * delay that grows with the shared failure count. A received reward becomes one run of the pending
 * callback. Without a network, set-up and loads quietly do nothing.
 */
#include "game/services/AppLovinCustomSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace hm {

namespace {

// Binds a network event to a method of the wrapper; an event that comes after the wrapper is gone
// does nothing.
template <class... Args>
std::function<void(Args...)> Handler(AppLovinCustomSettings* self,
                                     void (AppLovinCustomSettings::*method)(Args...)) {
    return [ref = Ref<AppLovinCustomSettings>(self), method](Args... args) {
        if (AppLovinCustomSettings* s = ref.Get()) (s->*method)(args...);
    };
}

}  // namespace

// Two to the power of the failure count, with the exponent capped at 6: attempt 3 gives 8 s,
// attempt 9 gives 64 s. LoadFailed counts the failure first, so the shortest wait it asks for is 2
// s.
double AppLovinCustomSettings::RetryDelay(int attempt) {
    return std::pow(2.0, double(std::min(6, attempt)));
}

void AppLovinCustomSettings::InitializeBannerAds() {
    // Banner events change nothing in the game: none is listened to.
    if (AdNetwork* n = network.Get())
        n->CreateBanner(bannerAdUnitId, AdNetwork::BannerPosition::BottomCenter);
}

void AppLovinCustomSettings::InitializeRewardedAds() {
    AdNetwork* n = network.Get();
    if (!n) return;
    AdNetwork::Events& e = n->rewardedEvents;
    e.loaded = Handler(this, &AppLovinCustomSettings::OnRewardedAdLoadedEvent);
    e.loadFailed = Handler(this, &AppLovinCustomSettings::OnRewardedAdLoadFailedEvent);
    e.hidden = Handler(this, &AppLovinCustomSettings::OnRewardedAdHiddenEvent);
    e.displayFailed = Handler(this, &AppLovinCustomSettings::OnRewardedAdFailedToDisplayEvent);
    e.receivedReward = Handler(this, &AppLovinCustomSettings::OnRewardedAdReceivedRewardEvent);
    // The handlers are set before the first load, so its result finds them in place and can start
    // the reload cycle.
    LoadRewardedAd();
}

void AppLovinCustomSettings::InitializeInterstitialAds() {
    AdNetwork* n = network.Get();
    if (!n) return;
    AdNetwork::Events& e = n->interstitialEvents;
    e.loaded = Handler(this, &AppLovinCustomSettings::OnInterstitialLoadedEvent);
    e.loadFailed = Handler(this, &AppLovinCustomSettings::OnInterstitialLoadFailedEvent);
    e.hidden = Handler(this, &AppLovinCustomSettings::OnInterstitialHiddenEvent);
    e.displayFailed = Handler(this, &AppLovinCustomSettings::OnInterstitialAdFailedToDisplayEvent);
    LoadInterstitial();
}

void AppLovinCustomSettings::LoadInterstitial() {
    if (AdNetwork* n = network.Get()) n->LoadInterstitial(interstitialAdUnitId);
}

void AppLovinCustomSettings::LoadRewardedAd() {
    if (AdNetwork* n = network.Get()) n->LoadRewardedAd(rewardedAdUnitId);
}

void AppLovinCustomSettings::RewardEarned() {
    // Taking the callback out first leaves the field free for a callback that sets up another
    // view; clearing it after the call would wipe the new one. The inner test skips an empty
    // std::function, whose call would throw.
    if (std::shared_ptr<RewardCallback> callback = std::exchange(rewardCallback, nullptr))
        if (*callback) (*callback)();
    Log::Debug("REWARD");
}

void AppLovinCustomSettings::OnInterstitialLoadedEvent(const std::string&) {
    retryAttempt = 0;
}

void AppLovinCustomSettings::OnInterstitialLoadFailedEvent(const std::string&,
                                                           const AdNetwork::Error& error) {
    LoadFailed("interstitial", "LoadInterstitial", error, &AppLovinCustomSettings::LoadInterstitial);
}

void AppLovinCustomSettings::OnInterstitialHiddenEvent(const std::string&) {
    LoadInterstitial();
}

void AppLovinCustomSettings::OnInterstitialAdFailedToDisplayEvent(const std::string&,
                                                                  const AdNetwork::Error&) {
    LoadInterstitial();
}

void AppLovinCustomSettings::OnRewardedAdLoadedEvent(const std::string&) {
    retryAttempt = 0;
}

void AppLovinCustomSettings::OnRewardedAdLoadFailedEvent(const std::string&, const AdNetwork::Error& error) {
    LoadFailed("rewarded ad", "LoadRewardedAd", error, &AppLovinCustomSettings::LoadRewardedAd);
}

void AppLovinCustomSettings::OnRewardedAdHiddenEvent(const std::string&) {
    // rewardCallback stays in place here, so a reward reported after the view has closed still
    // pays.
    LoadRewardedAd();
}

void AppLovinCustomSettings::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdNetwork::Error&) {
    // The view never ran: its callback is let go unpaid, and the next advertisement loads at once.
    rewardCallback = nullptr;
    LoadRewardedAd();
}

void AppLovinCustomSettings::OnRewardedAdReceivedRewardEvent(const std::string&) {
    RewardEarned();
}

void AppLovinCustomSettings::LoadFailed(const char* format, const char* retry, const AdNetwork::Error& error,
                                        void (AppLovinCustomSettings::*load)()) {
    // With one count for both formats, an interstitial failure waits 2 s and a rewarded failure
    // right after it waits 4 s.
    ++retryAttempt;
    const double delay = RetryDelay(retryAttempt);
    Log::Debug("(Ads) the ", format, " did not load (", error.code, ": ", Masked(error), "); failure ",
               retryAttempt, ", next try in ", delay, " s");
    Invoke(retry, float(delay), [this, load] { (this->*load)(); });
}

std::string AppLovinCustomSettings::Masked(const AdNetwork::Error& error) const {
    std::string text = error.message;
    for (const std::string* secret :
         {&sdkKey, &userId, &bannerAdUnitId, &interstitialAdUnitId, &rewardedAdUnitId}) {
        // An empty setting matches at every position, and each replacement would lengthen the text
        // by three, so the search would never end.
        if (secret->empty()) continue;
        // The search resumes after the three asterisks just written, so they are not searched
        // again: after a match at 5 it goes on at 8.
        for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
            text.replace(at, secret->size(), "***");
    }
    return text;
}

}  // namespace hm
