/*
 * Draws the HUD with its reward panels and checks selected pixels and object states after real
 * button clicks. SetUp builds the scene, then each test clicks, runs time for the panels to move,
 * captures a frame and samples it. Sample points are given in canvas units relative to an
 * element's centre and converted to pixels only at the read. The boost flag, the wall clock
 * offset, the reachability source and the time scale live outside the fixture, so they are put
 * back by hand.
 */
#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/SpecialCountdown.h"
#include "game/prefabs/rewards/RewardsInterface.h"
#include "game/prefabs/ui/HudPrefab.h"
#include "game/prefabs/ui/NoConnectionPrefab.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/LanguageManager.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/UIGemShop.h"
#include "game/services/CheckInternet.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIMain.h"

namespace hm {
namespace {

// Stands in for the device's reachability source and reports no connection however often it is
// asked.
class Offline : public Reachability {
public:
    bool IsReachable() override { return false; }
};

// The HUD with the wheel and the shops over a meadow, drawn offscreen on the desktop window's
// size and written beside the test as rewards-*.png.
class RewardsRenderTest : public test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // GTEST_SKIP returns only from the base SetUp, so without this check the code would go on
        // to build the scene on a machine with no window.
        if (IsSkipped()) return;
        // A static flag outlives a test, so it is cleared before the interface is built as well as
        // in TearDown.
        SpecialCountdown::boostActive = false;
        GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
        ASSERT_TRUE(load.ok());
        PlayerPrefSave::SetIdMissionCurrent(9);
        World::BuildScope build(*world);
        GameObject::Create(Observer::EventDispatcher::kObjectName)->AddComponent<Observer::EventDispatcher>();
        GameObject::Create("LanguageManager")->AddComponent<LanguageManager>()->Language = load.data.Language;
        UIController* controller = GameObject::Create("UIController")->AddComponent<UIController>();
        canvas = UiFactory::CreateCanvas("Canvas");
        Image* meadow = UiFactory::CreateImage("Meadow", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                               {0.f, 0.f}, glm::vec4(0.49f, 0.74f, 0.36f, 1.f));
        meadow->rectTransform()->Stretch();
        meadow->raycastTarget = false;
        // The HUD must come first, because the rewards interface is built onto it.
        hud = AddProgressionInterface(canvas->transform(), controller).hud;
        rewards = AddRewardsInterface(canvas->transform(), hud, controller);
        build.Close();
        RunFor(1.1f);
    }
    void TearDown() override {
        // The store is a member of this class and the world one of the base, so the store would be
        // destroyed first. Resetting the world here takes the scene down while the store is still
        // open.
        world.reset();
        SpecialCountdown::boostActive = false;
        WallClock::SetOffsetSeconds(0);
        OffscreenRenderTest::TearDown();
    }

    // Hides the base method to add the prefix: "gem-shop" is written as rewards-gem-shop.png.
    void Capture(const std::string& name) { OffscreenRenderTest::Capture("rewards-" + name + ".png"); }
    // Reads the last captured frame, so a Capture must come first and the point must fall inside
    // the window. Rows are stored top down with four bytes per pixel: in a frame 100 high, screen
    // y 30 is row 69.
    glm::vec4 At(glm::vec2 canvasPosition) const {
        const glm::vec2 screen = canvas->CanvasToScreenPoint(canvasPosition);
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const int x = int(screen.x), row = h - 1 - int(screen.y);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
    }
    // Returns canvas units, so callers can add offsets that follow the canvas scaling instead of
    // fixed pixel distances.
    glm::vec2 CanvasCentre(const Component* element) const {
        const auto corners = dynamic_cast<const RectTransform*>(element->transform())->GetWorldCorners();
        return canvas->ScreenToCanvasPosition(glm::vec2(corners[0] + corners[2]) * 0.5f);
    }
    // Leaves alpha out, and does not end the test on a mismatch, so the later samples still
    // report.
    static void ExpectNear(glm::vec4 actual, glm::vec4 expected, float tolerance, const std::string& what) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ": channel " << i << " of (" << actual.r
                                                           << ", " << actual.g << ", " << actual.b << ")";
    }
    // The path starts at the HUD's own transform and must name an existing object, since the
    // result of Find is used at once.
    Button* HudButton(const char* path) const { return hud->transform()->Find(path)->GetComponent<Button>(); }

    // Opened while the fixture is constructed, hence before SetUp stores the mission number.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Canvas* canvas = nullptr;
    UIMain* hud = nullptr;
    RewardsInterface rewards;
};

TEST_F(RewardsRenderTest, TheWheelMidSpinAndWhereItStops) {
    FortuneWheelManager* wheel = rewards.wheel;
    // Only the blue sector can be drawn.
    constexpr int kBlue = 3;
    // One sector gets the whole weight and the others none, which makes the random draw
    // predictable and lets the test name the sector it expects.
    for (size_t i = 0; i < wheel->Sectors.size(); ++i) wheel->Sectors[i].Probability = i == kBlue ? 1.f : 0.f;
    HudButton("FarmLeft/BtnSpin")->Click();
    RunFor(0.6f);
    wheel->FreeTurnButton->Click();
    RunFor(1.6f);
    Capture("wheel-spinning");
    const glm::vec2 hub = CanvasCentre(wheel->Circle.Get());
    // The hub stands still over the turning disc.
    ExpectNear(At(hub + glm::vec2(0.f, -55.f)), UiStyle::kYellow, 0.08f, "hub");

    // Together with the earlier 1.6 s this gives the spin 4.6 s to end; the next check stops the
    // test if the wheel is still turning.
    RunFor(3.f);
    ASSERT_FALSE(wheel->isStarted());
    Capture("wheel-stopped");
    // Just under the pointer the drawn sector shows, between the hub and its amount.
    const Image* sector = wheel->Circle->Find("Sector3")->GetComponent<Image>();
    ExpectNear(At(hub + glm::vec2(0.f, 110.f)), sector->color, 0.08f, "sector under the pointer");
    // Sampling below the hub too confirms the angle of the whole disc: Sector7 has to lie half a
    // turn from Sector3.
    ExpectNear(At(hub + glm::vec2(0.f, -110.f)), wheel->Circle->Find("Sector7")->GetComponent<Image>()->color,
               0.08f, "the opposite sector");
}

TEST_F(RewardsRenderTest, TheGemShopAndTheHudWhileTheBoostRuns) {
    SpecialCountdown* boost = rewards.gemShop->countdown.Get();
    ASSERT_NE(boost, nullptr);
    // Started before the shop is opened, so the shop is drawn with the boost already running.
    boost->CreateTimer();
    RunFor(1.1f);
    HudButton("FarmRight/BtnShop")->Click();
    RunFor(0.8f);
    Capture("gem-shop");
    const Component* mark = rewards.gemShop->purchased->GetComponent<Image>();
    ASSERT_TRUE(rewards.gemShop->purchased->activeInHierarchy());
    ExpectNear(At(CanvasCentre(mark) + glm::vec2(-120.f, 30.f)), glm::vec4(0.42f, 0.78f, 0.33f, 1.f), 0.12f,
               "the running mark");

    // The shop is hidden so that the HUD beneath can be sampled.
    rewards.gemShop->GetComponent<BaseUI>()->HidePopup(false);
    WallClock::SetOffsetSeconds(2);  // two seconds of the boost have gone
    RunFor(1.1f);
    Capture("hud-boost");
    Transform* running = hud->transform()->Find("FarmLeft/Boost/Running");
    ASSERT_TRUE(running->gameObject()->activeInHierarchy());
    EXPECT_FALSE(hud->transform()->Find("FarmLeft/Boost/BtnBoost")->gameObject()->activeInHierarchy());
    // The refresh of the last whole second, which the wall clock may have just passed.
    const std::string shown = running->Find("Text")->GetComponent<Text>()->text;
    const int64_t left = boost->targetDate->epochSeconds - WallClock::Now().epochSeconds;
    // If the text was written with 1797 s left and the clock then ticks, left is 1796 and only
    // Format(left + 1) matches.
    EXPECT_TRUE(shown == SpecialCountdown::Format(left) || shown == SpecialCountdown::Format(left + 1))
        << shown;
    // An upper bound of 1800 - 2 = 1798 s, not an exact value, because real time passing during
    // the test lowers it further.
    EXPECT_LE(left, 30 * 60 - 2);
    ExpectNear(At(CanvasCentre(running->GetComponent<Image>()) + glm::vec2(-50.f, 0.f)), UiStyle::kYellow,
               0.1f, "the boost indicator");
}

TEST_F(RewardsRenderTest, TheOffersPanelShowsTheThreeOfferwallsAndTheNoConnectionPanelCoversAll) {
    HudButton("FarmRight/BtnShop")->Click();
    RunFor(0.8f);
    // The offers panel is reached through the gem shop, which therefore has to be open first.
    rewards.gemShop->transform()->Find("Panel/BtnOffers")->GetComponent<Button>()->Click();
    RunFor(0.8f);
    Capture("offers");
    Transform* offers = canvas->transform()->Find("UIRubyShop/Panel");
    ASSERT_NE(offers, nullptr);
    for (const char* name : {"BtnBitlabs", "BtnTorox", "BtnAyet"}) {
        const Button* b = offers->Find(name)->GetComponent<Button>();
        ExpectNear(At(CanvasCentre(b) + glm::vec2(-100.f, 0.f)), UiStyle::kGreen, 0.12f, name);
    }

    CheckInternet* watchdog = NoConnectionPrefab::Build();
    Device::SetReachability(std::make_unique<Offline>());
    RunFor(1.1f);
    // Removes the fake before later tests can meet it. No time is run between here and the
    // capture, so the panel is drawn as the outage left it.
    Device::SetReachability(nullptr);
    Time::SetTimeScale(1.f);
    Capture("no-connection");
    // Full scale shows that the panel has finished opening, which the samples below rely on.
    ASSERT_EQ(watchdog->transform()->localScale(), glm::vec3(1.f));
    // The backdrop darkens the panel below it; the card stays cream.
    const glm::vec2 bitlabs = CanvasCentre(offers->Find("BtnBitlabs")->GetComponent<Button>());
    // The same point that was green in the previous capture, so a drop below half of that green
    // comes from the backdrop.
    const glm::vec4 dimmed = At(bitlabs + glm::vec2(-100.f, 0.f));
    EXPECT_LT(dimmed.g, UiStyle::kGreen.g * 0.5f) << "the offers panel shows through undimmed";
    ExpectNear(At(CanvasCentre(watchdog->transform()->Find("Panel")->GetComponent<Image>()) +
                  glm::vec2(300.f, -330.f)),
               UiStyle::kCream, 0.08f, "the card");
}

}  // namespace
}  // namespace hm
