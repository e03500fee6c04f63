/*
 * Checks what farm objects share: values saved under a key that includes the position, a countdown
 * that runs in one-second ticks, ways to end it early, and catching up on time spent away. Most
 * countdown tests make a farm with MakeFarm, begin through Start and let time run; the callbacks
 * record into ticks and completes, which the test then reads. Each record holds when the call came
 * and what the farm's time was at that moment, so the order of subtracting, reporting and
 * completing can be checked. The catch-up tests write a saved time and an exit time, then ask what
 * remains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/WallClock.h"
#include "engine/time/Time.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/StatusField.h"
#include "game/services/AdManager.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm {
namespace {

// True when SaveFollowPosition accepts a T; the call is only checked for whether it compiles and
// is never run. An overload that is added or lost therefore breaks the build and not just a test.
template <class T>
concept Savable = requires(BaseFarm& farm, T value) {
    farm.SaveFollowPosition("k", value);
};

// Flags and states go in as text; nothing else is a value a farm object keeps.
static_assert(Savable<int32_t> && Savable<float> && Savable<std::string> && Savable<const char*>);
// A bool converts to int32_t by itself, so refusing it takes a deliberate restriction on the
// overloads.
static_assert(!Savable<bool> && !Savable<StatusField> && !Savable<double> && !Savable<int64_t>);

// An ad network with an advertisement always ready, whose reward the test hands out.
class ReadyAds : public AdManager {
public:
    // Callbacks are kept and not called, so a test decides when the reward comes, or whether it
    // comes at all.
    std::vector<RewardCallback> shown;
    void ShowRewardedAd(RewardCallback callback) override { shown.push_back(std::move(callback)); }
};

class BaseFarmTest : public test::FarmTest {
protected:
    BaseFarm* MakeFarm(glm::vec3 at = {12.5f, 3.f, -3.f}) {
        GameObject* go = GameObject::Create("Farm");
        go->transform()->SetPosition(at);
        return go->AddComponent<BaseFarm>();
    }

    // Each reduce call as (seconds since the start, time at the call).
    struct Tick {
        float at;
        float time;
    };
    // startedAt is set first, so the recorded times count from this call. The callbacks go in the
    // order complete, start, tick, and the start one is left null. They hold a plain pointer to
    // the farm, so they must not run once it is destroyed.
    void Start(BaseFarm* farm, float seconds) {
        startedAt = Time::time();
        farm->StartCountDownTime(
            seconds,
            [this, farm] {
                completes.push_back({Time::time() - startedAt, farm->time});
            },
            nullptr,
            [this, farm] {
                ticks.push_back({Time::time() - startedAt, farm->time});
            });
    }

    float startedAt = 0.f;
    std::vector<Tick> ticks;
    std::vector<Tick> completes;
};

TEST_F(BaseFarmTest, ValuesAreKeptByKindUnderThePositionKey) {
    BaseFarm* farm = MakeFarm();
    farm->SaveFollowPosition("count", int32_t(7));
    farm->SaveFollowPosition("TimeCooldown", 41.5f);
    farm->SaveFollowPosition("statusField", "growing");

    // The key is the name followed by x and z with no separator, and y is left out: (12.5, 3, -3)
    // gives "12.5-3".
    EXPECT_EQ(store().GetInt("count12.5-3"), 7);
    EXPECT_FLOAT_EQ(store().GetFloat("TimeCooldown12.5-3"), 41.5f);
    EXPECT_EQ(store().GetString("statusField12.5-3"), "growing");
    EXPECT_EQ(farm->GetValueIntFollowPosition("count", 0), 7);
    EXPECT_FLOAT_EQ(farm->GetValueFloatFollowPosition("TimeCooldown", 0.f), 41.5f);
    EXPECT_EQ(farm->GetValueStringFollowPosition("statusField", ""), "growing");

    // Absent, or of another kind: the default.
    EXPECT_EQ(farm->GetValueIntFollowPosition("missing", -2), -2);
    EXPECT_FLOAT_EQ(farm->GetValueFloatFollowPosition("statusField", 3.f), 3.f);
    EXPECT_EQ(farm->GetValueStringFollowPosition("count", "none"), "none");

    // The same object elsewhere is another object.
    farm->transform()->SetPosition({1.f, 0.f, 2.f});
    // The key follows the current position and is not fixed when the object is made, so after the
    // move nothing is found and the default comes back.
    EXPECT_EQ(farm->GetValueStringFollowPosition("statusField", "fresh"), "fresh");
}

TEST_F(BaseFarmTest, CountdownOfTwoSecondsTicksAtOneAndTwoThenCompletes) {
    BaseFarm* farm = MakeFarm();
    Start(farm, 2.f);
    EXPECT_FLOAT_EQ(farm->time, 2.f);
    EXPECT_FLOAT_EQ(farm->timeMax, 2.f);
    // Runs a second past the end, so a ticker that failed to stop would show up as a third tick.
    RunFor(3.f);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0].at, 1.f, 1e-3f);
    EXPECT_FLOAT_EQ(ticks[0].time, 1.f);
    EXPECT_NEAR(ticks[1].at, 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(ticks[1].time, 0.f);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_NEAR(completes[0].at, 2.f, 1e-3f);
    EXPECT_FALSE(farm->CountingDown());
}

// Even a length of 0 or less waits a full second for its first tick and does not complete at once.
// With 0.5 the tick sees 0.5 - 1 = -0.5. Farms from earlier rounds stay alive, but their
// countdowns are over and add nothing to the cleared lists.
TEST_F(BaseFarmTest, FractionalAndEmptyCountdownsEndOnTheFirstTick) {
    for (float seconds : {0.5f, 0.f, -3.f}) {
        BaseFarm* farm = MakeFarm();
        ticks.clear();
        completes.clear();
        Start(farm, seconds);
        RunFor(2.5f);
        ASSERT_EQ(ticks.size(), 1u) << seconds;
        EXPECT_NEAR(ticks[0].at, 1.f, 1e-3f);
        // The tick sees the value after the subtraction; the completion sees it reset to 0.
        EXPECT_FLOAT_EQ(ticks[0].time, seconds - 1.f);
        ASSERT_EQ(completes.size(), 1u);
        EXPECT_FLOAT_EQ(completes[0].time, 0.f);
        EXPECT_FLOAT_EQ(farm->time, 0.f);
    }
}

// The ticks leave 1.3, 0.3 and -0.7, so 2.3 s complete at the third second: not yet after 2.9 s,
// but done by 3.1 s.
TEST_F(BaseFarmTest, StartCallbackRunsFirstAndTheCountdownEndsAtCeilOfItsLength) {
    BaseFarm* farm = MakeFarm();
    // A marker value: if the start callback still sees 99, it ran before the countdown set its own
    // time.
    farm->time = 99.f;
    float seenAtStart = -1.f;
    int completes = 0;
    farm->StartCountDownTime(
        2.3f, [&] { ++completes; }, [&] { seenAtStart = farm->time; });
    EXPECT_FLOAT_EQ(seenAtStart, 99.f);
    RunFor(2.9f);
    EXPECT_EQ(completes, 0);
    RunFor(0.2f);
    EXPECT_EQ(completes, 1);
}

TEST_F(BaseFarmTest, SettingTimeToOneEndsALongCountdownAtTheNextTick) {
    BaseFarm* farm = MakeFarm();
    Start(farm, 3000.5f);
    RunFor(1.5f);
    ASSERT_EQ(ticks.size(), 1u);
    // The first tick left 2999.5 s. This does not complete anything by itself, but makes the tick
    // at 2 s the last, and the run reaches 1.5 + 0.6 = 2.1 s.
    farm->FinishEarly();
    RunFor(0.6f);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_NEAR(completes[0].at, 2.f, 1e-3f);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(BaseFarmTest, NoTicksWhileTimeStandsStillOrAfterTheObjectIsGone) {
    BaseFarm* farm = MakeFarm();
    Start(farm, 5.f);
    // The countdown follows scaled time, so at scale 0 the three seconds add nothing towards the
    // next tick.
    Time::SetTimeScale(0.f);
    RunFor(3.f);
    EXPECT_TRUE(ticks.empty());
    Time::SetTimeScale(1.f);
    RunFor(1.f);
    EXPECT_EQ(ticks.size(), 1u);

    // The countdown has to end with its object, since its callbacks would otherwise read a farm
    // that no longer exists.
    Destroy(farm->gameObject());
    RunFor(6.f);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(completes.empty());
}

TEST_F(BaseFarmTest, ANewCountdownReplacesTheRunningOne) {
    BaseFarm* farm = MakeFarm();
    int firstCompletes = 0;
    farm->StartCountDownTime(2.f, [&] { ++firstCompletes; });
    RunFor(0.5f);
    // The first countdown would complete at 2 s, well inside a run that lasts until 0.5 + 3.2 =
    // 3.7 s, so it would be noticed if it lived on.
    Start(farm, 3.f);
    RunFor(3.2f);
    EXPECT_EQ(firstCompletes, 0);
    // One tick a second, not two: the first ticker is gone.
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_EQ(completes.size(), 1u);
}

// The division rounds down, so 119.99 s cost 1 gem and 120 s cost 2. The largest values do not fit
// an int even as minutes, so the clamp has to come before the conversion.
TEST_F(BaseFarmTest, GemPriceIsWholeMinutesClampedToOneThroughAThousand) {
    const std::pair<float, int> cases[] = {
        {-5.f, 1},  {0.f, 1},   {59.9f, 1},     {119.99f, 1},    {120.f, 2},   {179.9f, 2},     {180.f, 3},
        {300.f, 5}, {299.f, 4}, {59999.f, 999}, {60000.f, 1000}, {1e9f, 1000}, {3.4e38f, 1000},
    };
    for (auto [seconds, gems] : cases) EXPECT_EQ(BaseFarm::GemPrice(seconds), gems) << seconds;
}

TEST_F(BaseFarmTest, GemsFinishTheCountdownOnlyWhenTheBalanceCoversThePrice) {
    BaseFarm* farm = MakeFarm();
    Start(farm, 600.f);
    PlayerPrefSave::SetGem(3);
    // A refusal takes no gems and leaves the countdown alone, which goes on from 600 to 599.
    EXPECT_FALSE(farm->FinishEarlyWithGem(5));
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 3);
    RunFor(1.1f);
    EXPECT_FLOAT_EQ(farm->time, 599.f);

    PlayerPrefSave::SetGem(12);
    // Clears whatever SetGem posted, so the one change counted below comes from the payment.
    bus->Clear();
    EXPECT_TRUE(farm->FinishEarlyWithGem(10));
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 2);
    EXPECT_EQ(bus->gemChanges, 1);
    RunFor(1.f);
    EXPECT_EQ(completes.size(), 1u);
}

TEST_F(BaseFarmTest, AnAdvertisementFinishesTheCountdownOnlyWhenItRewards) {
    BaseFarm* farm = MakeFarm();
    Start(farm, 600.f);
    farm->FinishEarlyWithAd();  // no ad service at all
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    farm->FinishEarlyWithAd();  // the service has no advertisement ready
    RunFor(2.1f);
    // Two ticks from 600 leave 598, so neither of the two attempts shortened anything.
    EXPECT_FLOAT_EQ(farm->time, 598.f);

    // This later service takes over from the first one, as the single recorded call shows.
    ReadyAds* ads = GameObject::Create("Ads")->AddComponent<ReadyAds>();
    farm->FinishEarlyWithAd();
    ASSERT_EQ(ads->shown.size(), 1u);
    RunFor(2.f);
    EXPECT_TRUE(completes.empty());  // watched, but not rewarded yet
    ads->shown[0]();
    RunFor(1.f);
    EXPECT_EQ(completes.size(), 1u);

    // A reward that arrives after the object is gone changes nothing.
    BaseFarm* other = MakeFarm({1.f, 0.f, 1.f});
    other->FinishEarlyWithAd();
    Destroy(other->gameObject());
    // The step lets the destruction take effect, so the reward really arrives for a farm that is
    // gone and the callback has to notice that.
    Step();
    ads->shown.back()();
}

TEST_F(BaseFarmTest, CatchUpCountsWholeSecondsAway) {
    BaseFarm* farm = MakeFarm();
    farm->SaveFollowPosition("TimeCooldown", 300.f);
    EXPECT_EQ(farm->RemainingAfterOffline("TimeCooldown", 300.f), 300.f);  // never left: nothing away

    // Sets the exit time to the given number of seconds before now, as if the player had left
    // then.
    const auto leftAgo = [](int64_t seconds) {
        PlayerPrefSave::SetTimeExit(
            WallClock::FormatIso(WallClock::FromEpochSeconds(WallClock::Now().epochSeconds - seconds)));
    };
    leftAgo(299);
    EXPECT_EQ(farm->RemainingAfterOffline("TimeCooldown", 300.f), 1.f);
    leftAgo(300);
    // With exactly nothing left the answer is nullopt and not 0, so a caller can tell a finished
    // countdown from a running one.
    EXPECT_EQ(farm->RemainingAfterOffline("TimeCooldown", 300.f), std::nullopt);
    leftAgo(5000);
    EXPECT_EQ(farm->RemainingAfterOffline("TimeCooldown", 300.f), std::nullopt);
    // The saved value counts and not the 300 passed with the key: 100.5 - 40 = 60.5.
    farm->SaveFollowPosition("TimeCooldown", 100.5f);
    leftAgo(40);
    EXPECT_EQ(farm->RemainingAfterOffline("TimeCooldown", 300.f), 60.5f);
}

TEST_F(BaseFarmTest, AClockSetBackGivesNoTimeAwayRatherThanNegativeProgress) {
    BaseFarm* farm = MakeFarm();
    farm->SaveFollowPosition("TimeCooldown", 100.f);
    // The exit lies an hour ahead of now. Without a floor at 0 the time away would be -3600 s, and
    // 100 + 3600 = 3700 s would seem to remain.
    PlayerPrefSave::SetTimeExit(
        WallClock::FormatIso(WallClock::FromEpochSeconds(WallClock::Now().epochSeconds + 3600)));
    logged.clear();
    EXPECT_EQ(BaseFarm::OfflineSeconds(), 0);
    EXPECT_EQ(farm->RemainingAfterOffline("TimeCooldown", 300.f), 100.f);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("clock set back"), std::string::npos) << logged.back();
}

}  // namespace
}  // namespace hm
