#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AppLovinCustomSettings.h"

namespace hm {

// The break prompt that the advertising service opens when its break clock runs out (the
// interface's UINeedBreak); the service knows only that it can be shown.
class NeedBreakPrompt : public Component {
public:
    virtual void Show() = 0;
};

// The advertising facade the game calls through AdManager::Instance: rewarded advertisements,
// interstitials and the banner, a welcome period on the very first launch during which no
// interstitial and no break prompt appears, and the break clock that offers the prompt after
// `timer` seconds of play.
//
// The launch (in Start, once the boot code has counted it) starts the network; once it is
// initialised the banner is created and shown and both full-screen formats load. Lives in the
// boot scene for the whole run.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class AdManager : public AppLovinCustomSettings {
public:
    static inline Ref<AdManager> Instance;

    // Seconds on the break clock. It stands at -999 once the prompt has been offered, so a prompt
    // closed without watching comes back 999 + timer seconds later; a watched one sets it to 0.
    float interval = 0.f;
    float timer = 600.f;
    Ref<NeedBreakPrompt> uiNeedBreak;
    bool welcomeUser = false;
    float welcomeInterval = 0.f;
    float welcomeTimer = 300.f;

    // Shows a rewarded advertisement when one is ready and runs _rewardCallback once its reward is
    // earned; gives no sign when none was ready (the callback is dropped). Virtual so that a test
    // can hand out rewards itself.
    virtual void ShowRewardedAd(RewardCallback _rewardCallback);
    // Shows an interstitial when one is ready and the welcome period is over; otherwise nothing.
    virtual void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnSdkInitialized();
};

}  // namespace hm
