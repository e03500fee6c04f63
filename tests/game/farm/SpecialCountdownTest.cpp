/*
 * Checks a thirty-minute boost that is measured on the wall clock and doubles experience while it
 * lasts. CreateTimer stores the end moment as a tick count, and a refresh about once a second
 * compares that end with the clock. After a restart the boost goes on or ends by the stored value
 * alone. Tests therefore move the wall clock to make time pass, then run a little game time so
 * that a refresh notices it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/SpecialCountdown.h"
#include "game/ui/UIMain.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm {
namespace {

class Boost : public test::FarmTest {
protected:
    Boost() { Make(); }
    // The flag is static and would outlast the fixture; left on, it would double experience in
    // later tests of the same process.
    ~Boost() override { SpecialCountdown::boostActive = false; }

    // The boost as the HUD holds it: its button, its indicator and the two texts of time left.
    void Make() {
        // A new process starts with the flag off, so after a restart it can be on only because the
        // stored end moment switched it on again.
        SpecialCountdown::boostActive = false;
        // The button, the indicator and both texts are assigned before the scope closes and the
        // first frame runs, so the countdown has all its references by then.
        World::BuildScope build(*world);
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        GameObject* root =
            UiFactory::CreateElement("Boost", canvas->transform(), {0.5f, 0.5f}, {128.f, 128.f})
                ->gameObject();
        button = GameObject::Create("BtnBoost", root->transform());
        indicator = GameObject::Create("Running", root->transform());
        indicator->SetActive(false);
        countdown = root->AddComponent<SpecialCountdown>();
        countdown->boostButton = button;
        countdown->boost = indicator;
        countdown->countdownText =
            UiFactory::CreateText("Text", root->transform(), {0.5f, 0.5f}, {200.f, 60.f}, "");
        countdown->countdownText2 =
            UiFactory::CreateText("Text2", root->transform(), {0.5f, 0.5f}, {200.f, 60.f}, "");
        hud = GameObject::Create("UIMain")->AddComponent<UIMain>();
        build.Close();
        Step();
    }
    // Make assigns the button, indicator, countdown and HUD pointers anew, so values read from the
    // old ones must be copied before this call.
    void RestartAfter(int64_t seconds) {
        Restart(seconds);
        Make();
    }
    // Running and Idle each want all five signs to agree: flag, countdown, indicator, button and
    // stored key. They are not opposites, and a boost that is only half switched satisfies
    // neither.
    bool Running() {
        return SpecialCountdown::boostActive && countdown->countdownActive && indicator->activeSelf() &&
               !button->activeSelf() && store().HasKey(SpecialCountdown::kKeyTargetDate);
    }
    bool Idle() {
        return !SpecialCountdown::boostActive && !countdown->countdownActive && !indicator->activeSelf() &&
               button->activeSelf() && !store().HasKey(SpecialCountdown::kKeyTargetDate);
    }
    std::string Shown() const { return countdown->countdownText->text; }
    // The texts show the time left as of the last refresh, which the wall clock may just have passed.
    bool ShowsTimeLeft() const {
        // For example, the text still reads 28:59 (1739 s) when the clock has just gone on to 1738
        // s left; the second comparison accepts that.
        return Shown() == SpecialCountdown::Format(SecondsLeft()) ||
               Shown() == SpecialCountdown::Format(SecondsLeft() + 1);
    }
    // Reads `targetDate` without checking it, so call this only while a boost has an end moment.
    int64_t SecondsLeft() const {
        return countdown->targetDate->epochSeconds - WallClock::Now().epochSeconds;
    }

    SpecialCountdown* countdown = nullptr;
    GameObject* button = nullptr;
    GameObject* indicator = nullptr;
    UIMain* hud = nullptr;
};

TEST(SpecialCountdownFormat, MinutesAndSecondsOnlyTwoDigitsEach) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Hours are dropped rather than shown: 62 minutes leave 2 after the full hour, giving 02:00. A
    // time already past reads as zero, not as a negative number.
    for (const Case& c : {Case{29 * 60 + 5, "29:05"}, Case{0, "00:00"}, Case{62 * 60, "02:00"},
                          Case{-4, "00:00"}, Case{30 * 60, "30:00"}, Case{59, "00:59"}})
        EXPECT_EQ(SpecialCountdown::Format(c.seconds), c.text) << c.seconds;
}

TEST(SpecialCountdownTicks, TheStoredFormCountsTicksFromTheFirstDayOfYearOne) {
    const auto newYear2000 = WallClock::FromLocal(2000, 1, 1, 0, 0, 0);
    ASSERT_TRUE(newYear2000);
    // 730119 days lie before this date; times 86400 seconds and 10,000,000 ticks a second, that is
    // the number expected.
    EXPECT_EQ(SpecialCountdown::Ticks(*newYear2000), 630822816000000000);
    const auto moment = WallClock::FromLocal(2026, 12, 24, 21, 5, 9);
    ASSERT_TRUE(moment);
    const auto back = SpecialCountdown::FromTicks(SpecialCountdown::Ticks(*moment));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->epochSeconds, moment->epochSeconds);
    // A negative count is no date, so the result is empty.
    EXPECT_FALSE(SpecialCountdown::FromTicks(-1));
}

TEST_F(Boost, AFreshGameShowsTheButtonAndZeroWithoutBoosting) {
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_EQ(countdown->countdownText2->text, "00:00");
}

TEST_F(Boost, StartingStoresTheEndAtOnceAndDoublesExperience) {
    countdown->CreateTimer();
    EXPECT_TRUE(Running());
    EXPECT_EQ(store().pendingCount(), 0u) << "the end moment is on disk at once";
    const std::string stored = store().GetString(SpecialCountdown::kKeyTargetDate);
    const auto end = SpecialCountdown::FromTicks(std::stoll(stored));
    ASSERT_TRUE(end);
    // The clock may move on a second between CreateTimer and this reading, hence the tolerance of
    // 1.
    EXPECT_NEAR(double(end->epochSeconds - WallClock::Now().epochSeconds), 1800.0, 1.0);
    EXPECT_TRUE(Shown() == "30:00" || Shown() == "29:59") << Shown();

    hud->OnChangeExp(10.f);
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 20.f);

    // The refresh counts the wall clock down once a second.
    WallClock::SetOffsetSeconds(WallClock::OffsetSeconds() + 61);
    // 1800 - 61 leaves 1739 s; just over a second of game time is enough for one refresh to show
    // it.
    RunFor(1.05f);
    EXPECT_NEAR(double(SecondsLeft()), 1739.0, 1.0);
    EXPECT_TRUE(ShowsTimeLeft()) << Shown();

    // At its end it turns itself off and forgets the moment.
    WallClock::SetOffsetSeconds(WallClock::OffsetSeconds() + 1800);
    // The clock is now 1861 s past the start, beyond the 1800 s of the boost.
    RunFor(1.05f);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Shown(), "00:00");
    // Back to the single rate: 20 + 10 = 30.
    hud->OnChangeExp(10.f);
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 30.f);
}

TEST_F(Boost, ARestartCarriesOnOrEndsTheBoostByTheTimeAway) {
    struct Case {
        int64_t away;
        bool running;
    };
    // The cases close in on the end: 29 minutes away leave 60 s, and one second over thirty
    // minutes leaves nothing.
    for (const Case& c :
         {Case{10 * 60, true}, Case{29 * 60, true}, Case{30 * 60 + 1, false}, Case{3 * 3600, false}}) {
        SCOPED_TRACE(c.away);
        countdown->CreateTimer();
        RestartAfter(c.away);
        if (c.running) {
            EXPECT_TRUE(Running());
            EXPECT_NEAR(double(SecondsLeft()), double(30 * 60 - c.away), 1.0);
            EXPECT_TRUE(ShowsTimeLeft()) << Shown();
            // Experience is saved and grows from case to case, so the gain is measured from here
            // instead of from zero.
            const float before = PlayerPrefSave::ExpCurrent();
            hud->OnChangeExp(5.f);
            EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), before + 10.f);
        } else {
            EXPECT_TRUE(Idle());
        }
        // The next case starts from no boost.
        countdown->ResetCountdown();
        RestartAfter(0);
    }
}

TEST_F(Boost, AClockSetBackNeverLengthensABoostPastThirtyMinutes) {
    // An end five hours ahead is what the store holds when the clock was set back after a start.
    // The boost still runs, but its end is cut to thirty minutes from now.
    const LocalDateTime farAhead = WallClock::FromEpochSeconds(WallClock::Now().epochSeconds + 5 * 3600);
    store().SetString(SpecialCountdown::kKeyTargetDate, std::to_string(SpecialCountdown::Ticks(farAhead)));
    RestartAfter(0);
    EXPECT_TRUE(Running());
    EXPECT_LE(SecondsLeft(), 1800);
    EXPECT_GE(SecondsLeft(), 1799);
    const auto stored =
        SpecialCountdown::FromTicks(std::stoll(store().GetString(SpecialCountdown::kKeyTargetDate)));
    ASSERT_TRUE(stored);
    // The shortened end must also be written back, or the next start would read the far one again.
    EXPECT_EQ(stored->epochSeconds, countdown->targetDate->epochSeconds);
}

TEST_F(Boost, AnUnreadableEndIsKeptAsideAndNoBoostRuns) {
    // This text is no tick count. Idle below also requires the original key to be gone, so the
    // value has to be moved to the second key and not just copied.
    store().SetString(SpecialCountdown::kKeyTargetDate, "tomorrow");
    RestartAfter(0);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(store().GetString("TargetDate.unreadable"), "tomorrow");
    bool said = false;
    // The log must name the key in quotes; the rest of the message is left open.
    for (const std::string& line : logged) said = said || line.find("\"TargetDate\"") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace hm
