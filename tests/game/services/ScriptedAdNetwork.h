#pragma once

#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "game/services/AdNetwork.h"

namespace hm::test {

// An ad network that a test drives: it records every call with the game time it came at, says
// an ad is ready only when the test has loaded one, and raises the events the test asks for at
// once, on the test's own (main) thread. Showing an ad uses it up, as a real network does.
class ScriptedAdNetwork : public AdNetwork {
public:
    struct Call {
        std::string what;  // the operation's name and its argument: "LoadRewardedAd rewarded-unit"
        float at;
    };
    std::vector<Call> calls;
    bool interstitialReady = false;
    bool rewardedReady = false;

    void SetSdkKey(const std::string& k) override { Record("SetSdkKey", k); }
    void SetUserId(const std::string& id) override { Record("SetUserId", id); }
    void InitializeSdk() override { Record("InitializeSdk", ""); }
    void CreateBanner(const std::string& unit, BannerPosition) override { Record("CreateBanner", unit); }
    void SetBannerBackgroundColor(const std::string& unit, glm::vec4 c) override {
        Record("SetBannerBackgroundColor", unit + (c == glm::vec4(0.f, 0.f, 0.f, 1.f) ? " black" : " other"));
    }
    void ShowBanner(const std::string& unit) override { Record("ShowBanner", unit); }
    void HideBanner(const std::string& unit) override { Record("HideBanner", unit); }
    void DestroyBanner(const std::string& unit) override { Record("DestroyBanner", unit); }
    void LoadInterstitial(const std::string& unit) override { Record("LoadInterstitial", unit); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& unit) override {
        Record("ShowInterstitial", unit);
        interstitialReady = false;
    }
    void LoadRewardedAd(const std::string& unit) override { Record("LoadRewardedAd", unit); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& unit) override {
        Record("ShowRewardedAd", unit);
        rewardedReady = false;
    }

    // The network's side.
    void Initialized() {
        if (sdkInitialized) sdkInitialized();
    }
    static void Raise(const std::function<void(const std::string&)>& handler,
                      const std::string& unit = "unit") {
        if (handler) handler(unit);
    }
    static void Raise(const std::function<void(const std::string&, const Error&)>& handler,
                      const std::string& unit = "unit") {
        if (handler) handler(unit, Error{204, "no fill"});
    }
    void LoadRewarded() {
        rewardedReady = true;
        Raise(rewardedEvents.loaded);
    }
    void LoadInterstitialAd() {
        interstitialReady = true;
        Raise(interstitialEvents.loaded);
    }

    // The names of the calls made, in order; only those starting with prefix when one is given.
    std::vector<std::string> Names(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.what.rfind(prefix, 0) == 0) out.push_back(c.what);
        return out;
    }
    // The game times of the calls whose text starts with prefix.
    std::vector<float> Times(const std::string& prefix) const {
        std::vector<float> out;
        for (const Call& c : calls)
            if (c.what.rfind(prefix, 0) == 0) out.push_back(c.at);
        return out;
    }

private:
    void Record(const std::string& what, const std::string& argument) {
        calls.push_back({argument.empty() ? what : what + " " + argument, Time::time()});
    }
};

}  // namespace hm::test
