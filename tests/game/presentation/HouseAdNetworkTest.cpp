/*
 * Plays rewarded, interstitial and banner ads in a simulated UI world and checks when the card can
 * be closed, when the reward callback runs and which retry waits are logged. Launch wires a
 * HouseAdNetwork into a new AdManager; a test then waits until an ad is ready, shows it through
 * the manager, runs time forward and taps. The fixture collects the log in a vector, from which
 * the retry test reads its waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/prefabs/ui/HouseAdPrefab.h"
#include "game/services/AdManager.h"
#include "tests/game/ui/UiTestWorld.h"

namespace hm {
namespace {

// The house advertisements behind the advertising service, drawn on their canvas but run headless:
// what a player can tap and what the game is paid.
class HouseAdNetworkTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture dies.
        previousSink = Log::SetSink([this](LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        UiTestWorld::TearDown();
    }

    // The network and unit ids are set before the Step, so the manager's first frame already finds
    // them.
    void Launch(HouseAdNetwork::Fill fill = HouseAdNetwork::Fill::Serve) {
        PlayerPrefSave::SetCountPlayGame(2);
        house = HouseAdPrefab::Build(fill);
        ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
        ads->network = house;
        ads->bannerAdUnitId = "b";
        ads->interstitialAdUnitId = "i";
        ads->rewardedAdUnitId = "r";
        Step();
    }
    bool RunUntilRewardedReady(float seconds = 5.f) {
        return world->RunUntil([&] { return house->IsRewardedAdReady("r"); }, seconds, kFrame);
    }
    bool CardShown() const { return house->card->blocksRaycasts && house->card->alpha == 1.f; }
    // Taps the card's close button where a player would.
    void TapClose() { Tap(house->btnClose.Get()); }

    HouseAdNetwork* house = nullptr;
    AdManager* ads = nullptr;
    std::vector<std::string> log;
    Log::Sink previousSink;
};

TEST_F(HouseAdNetworkTest, ARewardedCardPaysOnlyWhenItsFiveSecondsHaveRun) {
    struct Case {
        float watch;
        int paid;
    };
    Launch();
    // All passes share one network, so each waits for the next ad to load. Closing at 4.8 s is
    // allowed but unpaid; staying for 12 s still pays once, not twice.
    for (const Case c : {Case{2.f, 0}, Case{4.8f, 0}, Case{5.2f, 1}, Case{12.f, 1}}) {
        SCOPED_TRACE(c.watch);
        ASSERT_TRUE(RunUntilRewardedReady());
        int paid = 0;
        ads->ShowRewardedAd([&] { ++paid; });
        EXPECT_TRUE(CardShown());
        EXPECT_EQ(house->showing(), HouseAdNetwork::Format::Rewarded);
        RunFor(c.watch);
        TapClose();
        Step();
        EXPECT_FALSE(CardShown());
        EXPECT_EQ(paid, c.paid);
    }
}

TEST_F(HouseAdNetworkTest, TheCardTakesEveryTouchAndHoldsTheFarmer) {
    Launch();
    GameManager* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    Button* behind =
        UiFactory::CreateButton("Behind", canvas->transform(), {0.5f, 0.5f}, {1080.f, 1920.f}, "");
    int pressed = 0;
    behind->onClick.AddListener([&] { ++pressed; });
    ASSERT_TRUE(RunUntilRewardedReady());
    ads->ShowRewardedAd([] {});
    Step();
    Tap(glm::vec2(100.f, 500.f));
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(manager->pauseControl);
    TapClose();
    Step();
    EXPECT_FALSE(manager->pauseControl);
    // The same spot now reaches the button, which shows that the earlier zero came from the card
    // and not from a tap that missed.
    Tap(glm::vec2(100.f, 500.f));
    EXPECT_EQ(pressed, 1);
}

TEST_F(HouseAdNetworkTest, AnInterstitialClosesOnlyAfterThreeSeconds) {
    Launch();
    ASSERT_TRUE(world->RunUntil([&] { return house->IsInterstitialReady("i"); }, 5.f, kFrame));
    ads->ShowInterstitial();
    RunFor(2.5f);
    EXPECT_FALSE(house->btnClose->gameObject()->activeSelf());
    // Calling Close directly skips the hidden button: at 2.5 s the card must refuse by itself. The
    // next 0.6 s bring it to 3.1 s, past the limit.
    house->Close();
    EXPECT_TRUE(CardShown());
    RunFor(0.6f);
    TapClose();
    Step();
    EXPECT_FALSE(CardShown());
    // The next one is on its way at once.
    EXPECT_TRUE(world->RunUntil([&] { return house->IsInterstitialReady("i"); }, 2.f, kFrame));
}

TEST_F(HouseAdNetworkTest, WhatEachFillServes) {
    struct Case {
        HouseAdNetwork::Fill fill;
        bool ready;
        bool banner;
        std::vector<std::string> retries;  // the waits the log announces within 20 s
    };
    // The two formats share one count of failures, so their waits grow together: both fail at
    // 1.5 s (2 s, 4 s), the rewarded ad again at 5 s (8 s), the interstitial at 7 s (16 s), the
    // rewarded ad at 14.5 s (32 s).
    for (const Case& c : {Case{HouseAdNetwork::Fill::Serve, true, true, {}},
                          Case{HouseAdNetwork::Fill::None, false, false, {}},
                          Case{HouseAdNetwork::Fill::Fail, false, false, {"2", "4", "8", "16", "32"}}}) {
        SCOPED_TRACE(int(c.fill));
        world = std::make_unique<World>();
        // Only the base SetUp is run again. The fixture's own would store the test's sink as
        // previousSink, and TearDown would then reinstall a sink that captures a dead fixture.
        UiTestWorld::SetUp();
        log.clear();
        Launch(c.fill);
        RunFor(20.f);
        EXPECT_EQ(house->IsRewardedAdReady("r"), c.ready);
        EXPECT_EQ(house->IsInterstitialReady("i"), c.ready);
        EXPECT_EQ(house->bannerVisible(), c.banner);
        EXPECT_EQ(house->banner->alpha, c.banner ? 1.f : 0.f);
        std::vector<std::string> retries;
        // The marker is 12 characters long, so the number starts at at + 12 and ends before the
        // next space: "next try in 16 s" gives "16".
        for (const std::string& line : log)
            if (const size_t at = line.find("next try in "); at != std::string::npos)
                retries.push_back(line.substr(at + 12, line.find(' ', at + 12) - at - 12));
        EXPECT_EQ(retries, c.retries);
        int paid = 0;
        ads->ShowRewardedAd([&] { ++paid; });
        // Six seconds outlast the five the reward needs, and nobody taps close: the payment does
        // not wait for the card to be closed.
        RunFor(6.f);
        EXPECT_EQ(paid, c.ready ? 1 : 0);
    }
}

}  // namespace
}  // namespace hm
