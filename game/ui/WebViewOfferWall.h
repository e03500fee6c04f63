#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/services/ServiceSettings.h"
#include "game/ui/BaseScreen.h"

namespace hm {

class GameObject;
class Slider;
class WebView;

// Opens one of the three offerwalls (BitLabs, Torox, ayeT) with the device id as the player's id.
// Where the platform has an in-app web view (createWebView set), it is laid over the game below
// a white backdrop's progress bar and exit button; the back key steps back through its pages and
// then closes it, and a page that fails to load (an offer linking to a store or another app) is
// handed to the system. On the desktop there is no web view: the address opens in the system
// browser. The game credits nothing itself: the offerwalls pay through their own servers.
// Built by OfferWallPrefab in the boot scene.
class WebViewOfferWall : public BaseScreen {
public:
    static inline Ref<WebViewOfferWall> instance;

    Ref<Slider> webViewProgressBar;
    Ref<GameObject> slider;
    Ref<GameObject> whitePanel;
    Ref<GameObject> exitButton;
    std::string bitlabsOfferURL;
    std::string toroxOfferURL;
    std::string ayetOfferURL;
    std::string lastUrlRedirection;
    Ref<WebView> webViewObject;

    OfferwallSettings settings;
    // Makes the platform's web view on a new object; empty where there is none (the desktop).
    std::function<WebView*(GameObject* holder)> createWebView;
    // Shown when an offerwall has no account in the settings.
    std::function<void()> notConfigured;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ShowBitlabsOfferWall();
    void ShowToroxOfferWall();
    void ShowAyetOfferWall();
    Routine StartWebView(std::string offerURL);
    void OnClickExitButton();
    void AndroidIntent(const std::string& url);
    void CloseWebViewScreen();
    void OnHideScreen() override {}
    // The back key: a page back while the web view has one, else the web view closes. False when
    // no web view is open, so the key goes on to the panels.
    bool Back();

    // ceil(ceil(H × 0.008) + (H − S)) for a screen H pixels high with a safe area S high.
    static int TopMargin(int screenHeight, int safeAreaHeight);

private:
    void Open(std::string& field, const std::optional<std::string>& url);
    void DestroyWebView();
    void ShowPanels(bool on);
};

}  // namespace hm
