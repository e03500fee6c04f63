/*
 * Runs the ad service against a scripted network that records calls by name and time and lets a
 * test raise the network's events by hand. A launch sets the counter and the settings, steps once
 * and then reports initialisation, which creates the banner and loads the first rewarded and
 * interstitial ads. From there the tests raise loaded, failed, hidden or reward events and check
 * the calls, payments, break prompts and log lines that follow. Ad requests, retries and prompts
 * are timed on the world's clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreSystem.h"
#include "engine/time/Time.h"
#include "game/core/PlayerPrefSave.h"
#include "game/services/AdManager.h"
#include "tests/game/services/ScriptedAdNetwork.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

using test::ScriptedAdNetwork;

// Counts how often the service offered a break, and when.
class PromptRecorder : public NeedBreakPrompt {
public:
    std::vector<float> shown;
    void Show() override { shown.push_back(Time::time()); }
};

class AdManagerTest : public test::WorldTest {
protected:
    void SetUp() override {
        world->AddSystem<KeyValueStoreSystem>(KeyValueStore::OpenInMemory());
        previousSink = Log::SetSink([this](LogLevel, const std::string& line) { log.push_back(line); });
    }
    // The sink set in SetUp captures this fixture, so it must be replaced before the fixture goes.
    void TearDown() override { Log::SetSink(previousSink); }
    // A new World and an empty store, for the next case of a table.
    void Fresh() {
        // The objects of the last launch go with the old World, so net, ads and prompt must not be
        // used again until Launch has set them.
        world = std::make_unique<World>();
        world->AddSystem<KeyValueStoreSystem>(KeyValueStore::OpenInMemory());
        log.clear();
    }

    // A launch with the launch counter as the boot code leaves it (1 on the very first launch),
    // on a network that has just been initialised.
    void Launch(int countPlayGame, bool initialise = true) {
        PlayerPrefSave::SetCountPlayGame(countPlayGame);
        GameObject* go = GameObject::Create("AdManager");
        net = go->AddComponent<ScriptedAdNetwork>();
        ads = go->AddComponent<AdManager>();
        // The settings are filled in before the Step below, during which the manager passes the
        // key and the user on to the network.
        ads->network = net;
        ads->sdkKey = "key-123";
        ads->userId = "user-9";
        ads->bannerAdUnitId = "banner-unit";
        ads->interstitialAdUnitId = "inter-unit";
        ads->rewardedAdUnitId = "reward-unit";
        ads->timer = 10.f;
        ads->welcomeTimer = 30.f;
        prompt = GameObject::Create("Prompt")->AddComponent<PromptRecorder>();
        ads->uiNeedBreak = prompt;
        Step();
        if (initialise) net->Initialized();
    }
    // Steps until the network has been called count times with calls starting with prefix.
    bool RunUntilCalls(const std::string& prefix, size_t count, float maxSeconds = 100.f) {
        // Gives false if the calls do not come in time. The default of 100 s leaves room for the
        // longest wait between loads, 64 s.
        return world->RunUntil([&] { return net->Times(prefix).size() >= count; }, maxSeconds, kFrame);
    }

    ScriptedAdNetwork* net = nullptr;
    AdManager* ads = nullptr;
    PromptRecorder* prompt = nullptr;
    std::vector<std::string> log;
    Log::Sink previousSink;
};

TEST_F(AdManagerTest, TheLaunchStartsTheNetworkAndOnlyItsInitialisationCreatesTheFormats) {
    Launch(2, false);
    EXPECT_EQ(net->Names(),
              (std::vector<std::string>{"SetSdkKey key-123", "SetUserId user-9", "InitializeSdk"}));
    net->Initialized();
    // The whole record is compared, so an extra, missing or reordered call fails here.
    EXPECT_EQ(net->Names(),
              (std::vector<std::string>{
                  "SetSdkKey key-123", "SetUserId user-9", "InitializeSdk", "CreateBanner banner-unit",
                  "SetBannerBackgroundColor banner-unit black", "CreateBanner banner-unit",
                  "LoadRewardedAd reward-unit", "LoadInterstitial inter-unit", "ShowBanner banner-unit"}));
    EXPECT_EQ(AdManager::Instance.Get(), ads);
}

struct LaunchCase {
    int countPlayGame;
    bool welcome;
    float firstPrompt;  // with a 10 s break clock and a 30 s welcome period
};

// Interstitials are asked for at 20 s, inside the 30 s welcome period, and at 40 s, after it: a
// first launch shows 0 and then 1, a later one 1 and then 2. The break clock starts when the
// welcome period ends, so the first prompt comes at 30 + 10 = 40 s instead of 10 s.
TEST_F(AdManagerTest, OnlyTheFirstLaunchHasAWelcomePeriodWithoutInterstitialsOrBreaks) {
    for (const LaunchCase c :
         {LaunchCase{1, true, 40.f}, LaunchCase{2, false, 10.f}, LaunchCase{9, false, 10.f}}) {
        SCOPED_TRACE(c.countPlayGame);
        Fresh();
        Launch(c.countPlayGame);
        const float start = Time::time();
        EXPECT_EQ(ads->welcomeUser, c.welcome);
        EXPECT_EQ(PlayerPrefSave::CountPlayGame(), c.countPlayGame);

        net->LoadInterstitialAd();
        RunFor(20.f);
        ads->ShowInterstitial();
        EXPECT_EQ(net->Names("ShowInterstitial").size(), c.welcome ? 0u : 1u);
        RunFor(20.f);
        // Readiness is set by hand, so the second request cannot be refused for want of an ad.
        net->interstitialReady = true;
        ads->ShowInterstitial();
        EXPECT_EQ(net->Names("ShowInterstitial").size(), c.welcome ? 1u : 2u);

        // The prompt comes once; closed without watching, the next one is 999 s away.
        RunFor(40.f);
        ASSERT_EQ(prompt->shown.size(), 1u);
        EXPECT_NEAR(prompt->shown[0] - start, c.firstPrompt, 0.05f);
    }
}

TEST_F(AdManagerTest, FailedLoadsBackOffFromTwoToSixtyFourSecondsAndAnyLoadResetsBothFormats) {
    struct Format {
        const char* load;
        // A pointer to member picks the format's events, because each case has a new network
        // object.
        AdNetwork::Events ScriptedAdNetwork::*events;
    };
    for (const Format f : {Format{"LoadInterstitial", &ScriptedAdNetwork::interstitialEvents},
                           Format{"LoadRewardedAd", &ScriptedAdNetwork::rewardedEvents}}) {
        SCOPED_TRACE(f.load);
        Fresh();
        Launch(2);
        std::vector<float> waits;
        for (size_t failures = 1; failures <= 8; ++failures) {
            const float failedAt = Time::time();
            ScriptedAdNetwork::Raise((net->*f.events).loadFailed);
            // Initialisation has already made one load, so the retry after failure n is call n +
            // 1.
            ASSERT_TRUE(RunUntilCalls(f.load, failures + 1));
            waits.push_back(std::round(net->Times(f.load).back() - failedAt));
        }
        // The wait doubles with each failure: the sixth gives 2^6 = 64 s, and the seventh and
        // eighth stay there.
        EXPECT_EQ(waits, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64}));

        // The other format's load resets the count the two share.
        const bool interstitial = f.events == &ScriptedAdNetwork::interstitialEvents;
        ScriptedAdNetwork::Raise(interstitial ? net->rewardedEvents.loaded : net->interstitialEvents.loaded);
        const float failedAt = Time::time();
        ScriptedAdNetwork::Raise((net->*f.events).loadFailed);
        // One load at the launch, eight retries and this one make ten. Without the reset the wait
        // would be 64 s again.
        ASSERT_TRUE(RunUntilCalls(f.load, 10));
        EXPECT_NEAR(net->Times(f.load).back() - failedAt, 2.f, 0.05f);
    }
}

TEST_F(AdManagerTest, ARewardPaysOnceForACompletedViewOnly) {
    Launch(2);
    int paidA = 0, paidB = 0, paidC = 0;

    // Nothing ready: nothing is shown and the callback is dropped.
    ads->ShowRewardedAd([&] { ++paidA; });
    EXPECT_TRUE(net->Names("ShowRewardedAd").empty());
    ScriptedAdNetwork::Raise(net->rewardedEvents.receivedReward);
    EXPECT_EQ(paidA, 0);

    // A view that completes pays once, however often the network reports it.
    net->LoadRewarded();
    ads->ShowRewardedAd([&] { ++paidA; });
    EXPECT_EQ(net->Names("ShowRewardedAd"), std::vector<std::string>{"ShowRewardedAd reward-unit"});
    ScriptedAdNetwork::Raise(net->rewardedEvents.receivedReward);
    ScriptedAdNetwork::Raise(net->rewardedEvents.receivedReward);
    EXPECT_EQ(paidA, 1);
    ScriptedAdNetwork::Raise(net->rewardedEvents.hidden);
    EXPECT_EQ(net->Names("LoadRewardedAd").size(), 2u);  // the next one loads as soon as it closes

    // A request while none is ready leaves the view before it in place: its late reward pays it,
    // and only it.
    net->LoadRewarded();
    ads->ShowRewardedAd([&] { ++paidB; });
    ads->ShowRewardedAd([&] { ++paidC; });
    // The view still open belongs to the second callback. The third was refused, so it must
    // neither replace that one nor be paid by the repeated report.
    ScriptedAdNetwork::Raise(net->rewardedEvents.receivedReward);
    ScriptedAdNetwork::Raise(net->rewardedEvents.receivedReward);
    EXPECT_EQ(paidA, 1);
    EXPECT_EQ(paidB, 1);
    EXPECT_EQ(paidC, 0);
    // Each reward report is logged, paid or not: one with nothing shown, two for the first view
    // and two for the second.
    EXPECT_EQ(std::count(log.begin(), log.end(), "REWARD"), 5);
}

TEST_F(AdManagerTest, ADisplayFailureLoadsTheNextAdAtOnceAndPaysNothing) {
    Launch(2);
    int paid = 0;
    net->LoadRewarded();
    ads->ShowRewardedAd([&] { ++paid; });
    ScriptedAdNetwork::Raise(net->rewardedEvents.displayFailed);
    EXPECT_EQ(net->Names("LoadRewardedAd").size(), 2u);
    // The failed display has dropped the callback, so a reward reported afterwards finds nothing
    // to pay.
    ScriptedAdNetwork::Raise(net->rewardedEvents.receivedReward);
    EXPECT_EQ(paid, 0);

    net->LoadInterstitialAd();
    ads->ShowInterstitial();
    ScriptedAdNetwork::Raise(net->interstitialEvents.displayFailed);
    // The first load came with the launch and the second with the failure; the hidden event below
    // adds a third.
    EXPECT_EQ(net->Names("LoadInterstitial").size(), 2u);
    ScriptedAdNetwork::Raise(net->interstitialEvents.hidden);
    EXPECT_EQ(net->Names("LoadInterstitial").size(), 3u);
}

TEST_F(AdManagerTest, NoSettingReachesTheLogEvenWhenTheNetworkQuotesIt) {
    Launch(2);
    for (const std::string unit : {"inter-unit", "reward-unit", "key-123 user-9 banner-unit"}) {
        // The network's own message carries the settings here, so logging it as received would
        // fail the test. The three texts together name all five settings.
        const AdNetwork::Error error{-1, "ad unit " + unit + " is not configured"};
        net->interstitialEvents.loadFailed("inter-unit", error);
        net->rewardedEvents.loadFailed("reward-unit", error);
    }
    // With an empty log the loop below would pass without checking a line.
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log)
        for (const char* secret : {"key-123", "user-9", "banner-unit", "inter-unit", "reward-unit"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace hm
