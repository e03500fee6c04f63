/*
 * Opens an offerwall address in an in-app web view, or in the system browser when createWebView is
 * empty. The three Show methods build an address and pass it to Open, which stores it and starts
 * StartWebView; that creates the view, wires its callbacks and loads the page. webViewObject is
 * the shared state: while it is set, Update drives the progress bar and Back takes the key. The
 * started callback records the latest address in lastUrlRedirection, and the error callback passes
 * it to AndroidIntent.
 */
#include "game/ui/WebViewOfferWall.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "game/services/OfferwallAddress.h"
#include "game/services/WebView.h"

namespace hm {

namespace {

constexpr const char* kWebViewObject = "WebViewObject";

// Web-view messages may be addresses with the player's id and token in their query.
std::string Safe(const std::string& message) {
    return OfferwallAddress::WithoutQuery(message);
}

}  // namespace

void WebViewOfferWall::Awake() {
    instance = this;
}

void WebViewOfferWall::OnDestroy() {
    // Only the current holder clears it, so destroying an older screen does not drop a newer one.
    if (instance == this) instance = nullptr;
}

// For a 2400 px screen with a 2300 px safe area: 2400 × 0.008 = 19.2, rounded up to 20, plus 100
// makes 120.
int WebViewOfferWall::TopMargin(int screenHeight, int safeAreaHeight) {
    const float first = float(int(std::ceil(double(screenHeight) * 0.008)));
    return int(std::ceil(first + float(screenHeight - safeAreaHeight)));
}

void WebViewOfferWall::Open(std::string& field, const std::optional<std::string>& url) {
    if (!url) {
        if (notConfigured) notConfigured();
        return;
    }
    field = *url;
    StartCoroutine(StartWebView(*url));
}

void WebViewOfferWall::ShowBitlabsOfferWall() {
    Open(bitlabsOfferURL, OfferwallAddress::Bitlabs(settings, Device::DeviceUniqueIdentifier()));
}
void WebViewOfferWall::ShowToroxOfferWall() {
    Open(toroxOfferURL, OfferwallAddress::Torox(settings, Device::DeviceUniqueIdentifier()));
}
void WebViewOfferWall::ShowAyetOfferWall() {
    Open(ayetOfferURL, OfferwallAddress::Ayet(settings, Device::DeviceUniqueIdentifier()));
}

// Takes the address by value so that the coroutine keeps its own copy; the caller's optional is a
// temporary.
Routine WebViewOfferWall::StartWebView(std::string offerURL) {
    Log::Debug("Start webview");
    if (!createWebView) {
        Device::OpenURL(offerURL);
        co_return;
    }
    ShowPanels(true);
    GameObject* holder = GameObject::Create(kWebViewObject);
    WebView* view = createWebView(holder);
    webViewObject = view;
    // The callbacks hold a Ref and test it, since the view may call after this screen is gone.
    const Ref<WebViewOfferWall> self(this);
    WebView::Callbacks callbacks;
    callbacks.fromPage = [](const std::string& m) { Log::Debug("WebView CallFromJS[", Safe(m), "]"); };
    callbacks.error = [self](const std::string& m) {
        Log::Debug("WebView CallOnError[", Safe(m), "]");
        if (self && !self->lastUrlRedirection.empty()) self->AndroidIntent(self->lastUrlRedirection);
    };
    callbacks.loaded = [self](const std::string& m) {
        Log::Debug("WebView CallOnLoaded[", Safe(m), "]");
        Log::Debug("WebView call on loaded ", Safe(m));
        if (self && self->webViewObject)
            self->webViewObject->EvaluateJS("window.hollowmead.postMessage('ua=' + navigator.userAgent)");
    };
    callbacks.started = [self](const std::string& m) {
        Log::Debug("WebView CallOnStarted[", Safe(m), "]");
        // Empty and blank pages are skipped so they do not overwrite the address an error would
        // hand to the system.
        if (self && !m.empty() && m != "about:blank") self->lastUrlRedirection = m;
    };
    callbacks.hooked = [](const std::string& m) { Log::Debug("WebView CallOnHooked[", Safe(m), "]"); };
    view->Init(std::move(callbacks));
    view->SetAlertDialogEnabled(true);
    const int height = Screen::height();
    const int margin = TopMargin(height, Device::GetSafeArea(Screen::width(), height).height);
    Log::Debug("Webview top margin is ", margin);
    view->SetMargins(0, margin + 130, 0, 100);
    view->SetVisibility(true);
    std::string address;
    // Only spaces are changed, so escapes already in the address are not encoded twice.
    for (char c : offerURL) address += c == ' ' ? std::string("%20") : std::string(1, c);
    view->LoadURL(address);
}

void WebViewOfferWall::Update() {
    if (WebView* view = webViewObject.Get())
        if (Slider* bar = webViewProgressBar.Get()) bar->SetValueWithoutNotify(float(view->Progress()));
}

bool WebViewOfferWall::Back() {
    WebView* view = webViewObject.Get();
    if (!view) return false;
    Log::Debug("Back Android btn was clicked");
    if (view->CanGoBack()) {
        Log::Debug("Back in webview");
        view->GoBack();
        return true;
    }
    DestroyWebView();
    Log::Debug("Back exiting webview");
    ShowPanels(false);
    return true;
}

void WebViewOfferWall::OnClickExitButton() {
    DestroyWebView();
    ShowPanels(false);
}

void WebViewOfferWall::AndroidIntent(const std::string& url) {
    Device::OpenURL(url);
    // The backdrop, bar and exit button stay until the player closes them.
    DestroyWebView();
    Log::Debug("Back exiting webview");
}

void WebViewOfferWall::CloseWebViewScreen() {
    Log::Debug("closing webview!!");
}

void WebViewOfferWall::DestroyWebView() {
    // Destroys the view's whole object, not just the component; clearing the Ref makes Back and
    // Update see the view as closed at once.
    if (WebView* view = webViewObject.Get()) Destroy(view->gameObject());
    webViewObject = nullptr;
}

void WebViewOfferWall::ShowPanels(bool on) {
    for (const Ref<GameObject>& o : {whitePanel, slider, exitButton})
        if (GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace hm
