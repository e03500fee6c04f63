/*
 * Checks the offerwall screen from two sides: address and margin arithmetic without a world, then
 * the built prefab driven through its public calls. The fixture replaces the URL launcher, so
 * opened addresses land in a list. A test that calls UseWebView before showing a wall gets a fake
 * view instead, whose call list and callbacks let it play the page. Step runs between an action
 * and its check where the wall needs a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "game/prefabs/ui/OfferWallPrefab.h"
#include "game/services/OfferwallAddress.h"
#include "game/services/WebView.h"
#include "game/ui/WebViewOfferWall.h"
#include "tests/game/ui/UiTestWorld.h"
#include "tests/support/LogCapture.h"

using namespace hm;
using Lines = std::vector<std::string>;

namespace {

// One constant serves both the expected address and the search of the captured log, so the log
// checks look for exactly what the wall was given.
constexpr const char* kToken = "0f8fad5b-d9cb-469f-a165-70867728950e";

OfferwallSettings Configured() {
    OfferwallSettings s;
    s.bitlabsUrl = "https://web.bitlabs.ai/";
    s.bitlabsToken = kToken;
    s.toroxUrl = "https://torox.io";
    s.toroxPublisherId = "123";
    s.toroxPlacementId = "456";
    s.ayetUrl = "https://www.ayetstudios.com";
    s.ayetOfferwallId = "789";
    return s;
}

// A web view that writes down what it is asked and lets the test play the page's part.
class FakeWebView : public WebView {
public:
    Callbacks callbacks;
    Lines calls;
    // The test sets progress and canGoBack by hand, and no call changes them: GoBack writes its
    // line but leaves canGoBack as it was.
    int progress = 0;
    bool canGoBack = false;

    void Init(Callbacks c) override {
        callbacks = std::move(c);
        calls.push_back("init");
    }
    void SetAlertDialogEnabled(bool on) override { calls.push_back(on ? "alerts on" : "alerts off"); }
    void SetMargins(int l, int t, int r, int b) override {
        calls.push_back("margins " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) +
                        " " + std::to_string(b));
    }
    void SetVisibility(bool v) override { calls.push_back(v ? "visible" : "hidden"); }
    void LoadURL(const std::string& url) override { calls.push_back("load " + url); }
    void EvaluateJS(const std::string&) override { calls.push_back("script"); }
    int Progress() const override { return progress; }
    bool CanGoBack() const override { return canGoBack; }
    void GoBack() override { calls.push_back("back"); }
};

TEST(OfferwallAddressTest, EveryValueIsEncodedIntoItsPlace) {
    const std::string id = "dev 1/&?#%";
    // The space becomes %20, / %2F, & %26, ? %3F, # %23 and % itself %25, so nothing in the id can
    // end its path segment or query value.
    const std::string enc = "dev%201%2F%26%3F%23%25";
    EXPECT_EQ(OfferwallAddress::Bitlabs(Configured(), id),
              "https://web.bitlabs.ai/?uid=" + enc + "&token=" + std::string(kToken));
    EXPECT_EQ(OfferwallAddress::Torox(Configured(), id), "https://torox.io/ifr/show/123/" + enc + "/456");
    EXPECT_EQ(OfferwallAddress::Ayet(Configured(), id),
              "https://www.ayetstudios.com/offers/web_offerwall/789?external_identifier=" + enc);
    OfferwallSettings none = Configured();
    // One missing value per service is enough to get no address, though its URL is still set.
    none.bitlabsToken.clear();
    none.toroxPlacementId.clear();
    none.ayetOfferwallId.clear();
    EXPECT_FALSE(OfferwallAddress::Bitlabs(none, id));
    EXPECT_FALSE(OfferwallAddress::Torox(none, id));
    EXPECT_FALSE(OfferwallAddress::Ayet(none, id));
    EXPECT_EQ(OfferwallAddress::WithoutQuery("https://a.b/c?uid=1&token=2"), "https://a.b/c");
}

TEST(OfferwallAddressTest, TheTopMarginLeavesTheNotchAndTheBar) {
    // The results fit the difference of the two heights plus 1/120 of the first: 1920 - 1850 = 70,
    // and 70 + 16 = 86; 2400 - 2280 = 120, and 120 + 20 = 140. With equal heights just the 16
    // remains.
    EXPECT_EQ(WebViewOfferWall::TopMargin(1920, 1850), 86);
    EXPECT_EQ(WebViewOfferWall::TopMargin(1920, 1920), 16);
    EXPECT_EQ(WebViewOfferWall::TopMargin(2400, 2280), 140);
}

class WebViewOfferWallTest : public hm::test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // This launcher captures the fixture and would outlive it, so the previous one is kept for
        // TearDown to put back.
        previousLauncher = Device::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        wall = OfferWallPrefab::Build(canvas->transform(), Configured());
        wall->notConfigured = [this] { ++notices; };
        Step();
    }
    void TearDown() override {
        Device::SetUrlLauncher(previousLauncher);
        UiTestWorld::TearDown();
    }
    void UseWebView() {
        // view stays null until the wall calls this factory. The component sits on the wall's
        // holder, so the tests check webViewObject, not view, once the wall has closed.
        wall->createWebView = [this](GameObject* holder) {
            view = holder->AddComponent<FakeWebView>();
            return view;
        };
    }
    // Not the opposite of PanelsOff: with one of the three on and another off, both return false.
    bool PanelsOn() const {
        return wall->whitePanel->activeSelf() && wall->slider->activeSelf() && wall->exitButton->activeSelf();
    }
    bool PanelsOff() const {
        return !wall->whitePanel->activeSelf() && !wall->slider->activeSelf() &&
               !wall->exitButton->activeSelf();
    }

    Device::UrlLauncher previousLauncher;
    Lines opened;
    int notices = 0;
    WebViewOfferWall* wall = nullptr;
    FakeWebView* view = nullptr;
};

TEST_F(WebViewOfferWallTest, OnTheDesktopEachOfferwallOpensInTheBrowserAndNoTokenIsLogged) {
    hm::test::LogCapture log;
    const std::string id = Device::DeviceUniqueIdentifier();
    wall->ShowBitlabsOfferWall();
    wall->ShowToroxOfferWall();
    wall->ShowAyetOfferWall();
    Step();
    // The id is put in unencoded here, which holds as long as the device's id has no character
    // that encoding would change.
    EXPECT_EQ(opened,
              (Lines{"https://web.bitlabs.ai/?uid=" + id + "&token=" + kToken,
                     "https://torox.io/ifr/show/123/" + id + "/456",
                     "https://www.ayetstudios.com/offers/web_offerwall/789?external_identifier=" + id}));
    EXPECT_EQ(wall->bitlabsOfferURL, opened[0]);
    EXPECT_TRUE(PanelsOff()) << "no web view to cover";
    EXPECT_EQ(log.Count(kToken), 0) << log.All();

    wall->settings.ayetOfferwallId.clear();
    wall->ShowAyetOfferWall();
    EXPECT_EQ(notices, 1) << "an offerwall without its account says so";
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(WebViewOfferWallTest, TheWebViewOpensBelowTheBarAndShowsItsProgress) {
    // Set before the wall is shown, because the margins expected below are for this size and not
    // for the 540 × 960 of SetUp.
    Screen::Set(1080, 1920);
    UseWebView();
    hm::test::LogCapture log;
    wall->ShowBitlabsOfferWall();
    Step();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(PanelsOn());
    // The whole list is compared, so the order counts too: callbacks and margins are in place
    // before the load.
    EXPECT_EQ(view->calls, (Lines{"init", "alerts on", "margins 0 146 0 100", "visible",
                                  "load " + wall->bitlabsOfferURL}));
    EXPECT_TRUE(opened.empty());
    view->callbacks.started(wall->bitlabsOfferURL);
    view->callbacks.loaded(wall->bitlabsOfferURL);
    EXPECT_EQ(view->calls.back(), "script") << "the page is asked for its user agent";
    // The wall picks the value up in the next frame and gives it to the slider unscaled, as 42 and
    // not 0.42.
    view->progress = 42;
    Step();
    EXPECT_EQ(wall->webViewProgressBar->value(), 42.f);
    EXPECT_EQ(log.Count(kToken), 0) << log.All();
}

TEST_F(WebViewOfferWallTest, TheBackKeyStepsBackThenCloses) {
    EXPECT_FALSE(wall->Back()) << "nothing open: the key goes on to the panels";
    UseWebView();
    wall->ShowToroxOfferWall();
    Step();
    view->canGoBack = true;
    EXPECT_TRUE(wall->Back());
    EXPECT_EQ(view->calls.back(), "back");
    EXPECT_TRUE(PanelsOn());
    // With no page to go back to, the same key closes the wall and still returns true, so it does
    // not go on to the panels.
    view->canGoBack = false;
    EXPECT_TRUE(wall->Back());
    Step();
    EXPECT_FALSE(wall->webViewObject);
    EXPECT_TRUE(PanelsOff());
}

TEST_F(WebViewOfferWallTest, APageThatFailsToLoadIsHandedToTheSystem) {
    UseWebView();
    wall->ShowAyetOfferWall();
    Step();
    const std::string store = "https://play.google.com/store/apps/details?id=com.example.game";
    // Two starts before the error show which address is handed over: the latest one, not the
    // first.
    view->callbacks.started("about:blank");
    view->callbacks.started(store);
    view->callbacks.error("net::ERR_UNKNOWN_URL_SCHEME");
    Step();
    EXPECT_EQ(opened, Lines{store});
    EXPECT_FALSE(wall->webViewObject);
    EXPECT_TRUE(PanelsOn()) << "until the player closes them";
    wall->OnClickExitButton();
    EXPECT_TRUE(PanelsOff());
}

}  // namespace
