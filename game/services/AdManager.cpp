/*
 * Connects the game to its advertising network and keeps two clocks. Start picks the welcome
 * state, then sets the initialised handler before InitializeSdk; that handler creates the banner
 * and sets up all three formats. Update runs the break clock and ends the welcome period. The show
 * calls do nothing without a network, and the two full-screen ones also need an advertisement that
 * is ready.
 */
#include "game/services/AdManager.h"

#include <memory>

#include "engine/time/Time.h"
#include "game/core/PlayerPrefSave.h"

namespace hm {

namespace {

constexpr float kShownClock = -999.f;
constexpr glm::vec4 kBannerBackground{0.f, 0.f, 0.f, 1.f};

}  // namespace

void AdManager::Awake() {
    Instance = this;
}

void AdManager::Start() {
    AdNetwork* n = network.Get();
    if (n) {
        n->sdkInitialized = [self = Ref<AdManager>(this)] {
            if (AdManager* ads = self.Get()) ads->OnSdkInitialized();
        };
    }
    // The boot code has counted this launch by now: 1 is the very first one.
    if (PlayerPrefSave::CountPlayGame() == 1) {
        welcomeUser = true;
        PlayerPrefSave::SetCountPlayGame(1);
    } else {
        welcomeUser = false;
    }
    if (!n) return;
    n->SetSdkKey(sdkKey);
    n->SetUserId(userId);
    n->InitializeSdk();
}

void AdManager::OnSdkInitialized() {
    if (AdNetwork* n = network.Get()) {
        n->CreateBanner(bannerAdUnitId, AdNetwork::BannerPosition::BottomCenter);
        n->SetBannerBackgroundColor(bannerAdUnitId, kBannerBackground);
    }
    InitializeBannerAds();
    InitializeRewardedAds();
    InitializeInterstitialAds();
    ShowBanner();
}

void AdManager::Update() {
    interval += Time::deltaTime();
    if (interval >= timer) {
        // Moved far below timer so the prompt is not offered again on the next frame; with timer
        // at 600 the clock needs another 1599 seconds.
        interval = kShownClock;
        if (welcomeUser) return;
        if (NeedBreakPrompt* prompt = uiNeedBreak.Get()) prompt->Show();
    }
    if (welcomeUser) {
        welcomeInterval += Time::deltaTime();
        if (welcomeInterval >= welcomeTimer) {
            // The break clock restarts when the welcome ends: with the defaults, 300 + 600 puts
            // the first prompt about 900 seconds after the start.
            interval = 0.f;
            welcomeUser = false;
        }
    }
}

void AdManager::ShowRewardedAd(RewardCallback _rewardCallback) {
    AdNetwork* n = network.Get();
    if (!n || !n->IsRewardedAdReady(rewardedAdUnitId)) return;
    n->ShowRewardedAd(rewardedAdUnitId);
    // Storing the callback after the show call works because AdNetwork delivers its events in a
    // later frame, never inside the call. A new show replaces the callback kept before.
    rewardCallback = std::make_shared<RewardCallback>(std::move(_rewardCallback));
}

void AdManager::ShowInterstitial() {
    AdNetwork* n = network.Get();
    if (!welcomeUser && n && n->IsInterstitialReady(interstitialAdUnitId))
        n->ShowInterstitial(interstitialAdUnitId);
}

void AdManager::ShowBanner() {
    if (AdNetwork* n = network.Get()) n->ShowBanner(bannerAdUnitId);
}

void AdManager::HideBanner() {
    if (AdNetwork* n = network.Get()) n->HideBanner(bannerAdUnitId);
}

void AdManager::DestroyBanner() {
    if (AdNetwork* n = network.Get()) n->DestroyBanner(bannerAdUnitId);
}

}  // namespace hm
