/*
 * Checks the fortune wheel from its arithmetic up to whole spins. The weighted draw and the sector
 * angles are called directly; the other tests press buttons or rebuild the wheel, step the world
 * and read back currencies, labels and angles. The saved moment of the last free spin links one
 * run to the next, so the fixture can write it and build a wheel that starts from it. A spin goes
 * from the press through draw and turning to the payment, with a scripted video before the start
 * once the free spin is spent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/prefabs/rewards/WheelPrefab.h"
#include "game/rewards/FortuneWheelManager.h"
#include "tests/game/rewards/RewardsTest.h"

namespace hm::test {
namespace {

class Wheel : public RewardsTest {
protected:
    FortuneWheelManager* wheel() const { return rewards.wheel; }
    void Open() {
        HudButton("FarmLeft/BtnSpin")->Click();
        Step();
    }
    // The free button while it may be pressed, the video button otherwise.
    void Press() {
        Button* free = wheel()->FreeTurnButton.Get();
        (free->interactable ? free : wheel()->PaidTurnButton.Get())->Click();
    }
    // Lets the wheel turn until it has stopped.
    void Spin() {
        // The limit of 300 steps ends the loop even if the wheel never stops; the checks that
        // follow then fail instead of the test hanging.
        for (int i = 0; i < 300 && wheel()->isStarted(); ++i) Step();
    }
    // A new run whose last free spin was `ago` seconds before now, after its first one-second tick.
    FortuneWheelManager* NewRunAfterFreeSpin(int64_t ago) {
        // The moment is saved before the wheel is built because a wheel reads it as it starts. A
        // negative value lies in the future: -7200 saves two hours from now.
        PlayerPrefSave::SetTimeSpinWheel(
            WallClock::FormatIso(WallClock::FromEpochSeconds(WallClock::Now().epochSeconds - ago)));
        return NewRun();
    }
    // The wheel of a new run takes the place of the one the game started with.
    FortuneWheelManager* NewRun() {
        // From the second call on, the wheel to remove is the one the call before built. wheel()
        // is not updated, so afterwards a test must use the returned pointer.
        if (run_)
            Destroy(run_->gameObject());
        else
            Destroy(wheel()->gameObject());
        Step();
        World::BuildScope build(*world);
        FortuneWheelManager* again = WheelPrefab::Build(Template(), ui.hud->transform()->parent())
                                         ->GetComponent<FortuneWheelManager>();
        build.Close();
        RunFor(1.05f);
        run_ = again;
        return again;
    }
    void Favour(int sector) {
        // The running sum jumps from 0 to 100 at the chosen sector, so a draw above 0 and up to
        // 100 lands there. Call it before the press, which makes the draw.
        for (size_t i = 0; i < wheel()->Sectors.size(); ++i)
            wheel()->Sectors[i].Probability = int(i) == sector ? 100.f : 0.f;
    }
    // fmod keeps the sign of its input, hence the added turn and the second fmod: -20 becomes 340,
    // while 1915 becomes 115, then 475, then 115 again.
    static float Mod360(float a) { return std::fmod(std::fmod(a, 360.f) + 360.f, 360.f); }
    GameObject* SpinDot() const { return ui.hud->iconNotiSpin.Get(); }

private:
    Ref<FortuneWheelManager> run_;
};

TEST(FortuneWheelDraw, TheFirstSectorWhoseRunningSumReachesTheDrawWins) {
    std::vector<FortuneWheelSector> sectors(4);
    const float weights[] = {100.f, 100.f, 200.f, 600.f};
    for (size_t i = 0; i < 4; ++i) sectors[i].Probability = weights[i];
    // A draw equal to a sum still belongs to that sector: 200 gives sector 1 and 200.5 gives
    // sector 2. A draw past the total of 1000 reaches no sum and falls back to sector 0.
    struct Case {
        float r;
        int sector;
    };
    // Running sums 100, 200, 400, 1000.
    for (const Case& c : {Case{0.f, 0}, Case{100.f, 0}, Case{100.5f, 1}, Case{150.f, 1}, Case{200.f, 1},
                          Case{200.5f, 2}, Case{999.f, 3}, Case{1000.f, 3}, Case{1000.5f, 0}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(FortuneWheelManager::DrawSector(sectors, c.r), c.sector);
    }
    for (FortuneWheelSector& s : sectors) s.Probability = 0.f;
    for (float r : {0.f, 1.f}) EXPECT_EQ(FortuneWheelManager::DrawSector(sectors, r), 0) << r;
}

TEST(FortuneWheelDraw, TheAngleTableDividesInWholeDegrees) {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(FortuneWheelManager::SectorAngle(8, i), 45.f * float(i + 1));
    // 360 / 7 is cut to 51 before it is multiplied, so the last of seven sectors ends at 7 * 51 =
    // 357 and not at 360.
    EXPECT_EQ(FortuneWheelManager::SectorAngle(7, 0), 51.f);
    EXPECT_EQ(FortuneWheelManager::SectorAngle(7, 6), 357.f);
}

TEST_F(Wheel, AFirstLaunchOffersAFreeSpinAndTheHudSaysSo) {
    ASSERT_TRUE(PlayerPrefSave::TimeSpinWheel().empty());
    RunFor(1.05f);
    EXPECT_TRUE(wheel()->isFreeTurnAvailable());
    EXPECT_TRUE(wheel()->FreeTurnButton->interactable);
    EXPECT_EQ(wheel()->txtTime->text, "Free spin!");
    EXPECT_TRUE(SpinDot()->activeSelf());
}

TEST_F(Wheel, TheFreeSpinComesBackOneSecondAfterThePeriod) {
    struct Case {
        int64_t ago;
        bool available;
        std::string wait;  // the countdown shown while waiting
    };
    const int period = wheel()->timeSpinFree;
    // The expected texts hold for a period of three hours: 10800 - 3600 leaves 7200 seconds, shown
    // as 2h. At exactly 10800 the wait reads 0s and the spin is still closed; one second more
    // opens it.
    ASSERT_EQ(period, 10800);
    for (const Case& c : {Case{0, false, "3h "}, Case{3600, false, "2h "}, Case{period - 75, false, "1m 15s"},
                          Case{period, false, "0s"}, Case{period + 1, true, "Free spin!"}}) {
        SCOPED_TRACE(c.ago);
        // The wall clock may pass a second while the tick runs: then the case is set up again.
        FortuneWheelManager* run = nullptr;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int64_t before = WallClock::Now().epochSeconds;
            run = NewRunAfterFreeSpin(c.ago);
            if (WallClock::Now().epochSeconds == before) break;
        }
        EXPECT_EQ(run->isFreeTurnAvailable(), c.available);
        EXPECT_EQ(run->FreeTurnButton->interactable, c.available);
        EXPECT_EQ(run->txtTime->text, c.wait);
        EXPECT_EQ(SpinDot()->activeSelf(), c.available);
    }
}

TEST_F(Wheel, AClockSetBackNeverMakesTheWaitLongerThanOnePeriod) {
    FortuneWheelManager* run = NewRunAfterFreeSpin(-2 * 3600);  // the last free spin "two hours from now"
    EXPECT_FALSE(run->isFreeTurnAvailable());
    // Taken literally, the saved moment would mean five hours of waiting, two until it comes and
    // three after it. The wheel shows one period of three.
    EXPECT_EQ(run->txtTime->text, CurrencyManager::ConvertTime(run->timeSpinFree));
    // The wait now counts from the present moment.
    EXPECT_GE(CurrencyManager::Offline(PlayerPrefSave::TimeSpinWheel()), 0);
    EXPECT_LE(CurrencyManager::Offline(PlayerPrefSave::TimeSpinWheel()), 1);
}

TEST_F(Wheel, AnUnreadableLastSpinOffersTheFreeSpinAndSaysWhy) {
    PlayerPrefSave::SetTimeSpinWheel("not a moment");
    // A new run reads the saved moment when the wheel starts.
    EXPECT_TRUE(NewRun()->isFreeTurnAvailable());
    bool said = false;
    for (const std::string& line : logLines) said = said || line.find("TimeSpinWheel") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(Wheel, AFreeSpinTurnsFiveTimesToTheDrawnSectorAndPaysItOnStopping) {
    Favour(2);
    const FortuneWheelSector prize = wheel()->Sectors[2];
    ASSERT_EQ(prize.typeRewardSpin, TypeRewardSpin::Gold);
    RunFor(1.05f);
    Open();
    const double gold = PlayerPrefSave::Gold();
    Press();
    ASSERT_TRUE(wheel()->isStarted());
    EXPECT_EQ(ads->asked, 0);
    EXPECT_EQ(wheel()->finalSector(), 2);
    // Five full turns are 1800 degrees. Sector 2 ends at 3 * 45 = 135, and the wheel stops 20
    // short of that, at 115.
    EXPECT_FLOAT_EQ(wheel()->finalAngle(), 1915.f);
    EXPECT_FALSE(PlayerPrefSave::TimeSpinWheel().empty());
    for (Button* b : {wheel()->FreeTurnButton.Get(), wheel()->PaidTurnButton.Get(), wheel()->btnClose.Get()})
        EXPECT_FALSE(b->interactable);

    // Halfway the smooth ease is halfway too.
    RunFor(2.f);
    // Half of 1915 is 957.5, which reads as 237.5 after two full turns; the slack of 8 degrees
    // allows for where the frames fall.
    EXPECT_NEAR(wheel()->Circle->localEulerAngles().z, Mod360(1915.f * 0.5f), 8.f);
    EXPECT_EQ(PlayerPrefSave::Gold(), gold) << "nothing is paid before the wheel stops";
    Spin();
    EXPECT_EQ(PlayerPrefSave::Gold(), gold + prize.RewardValue);
    EXPECT_NEAR(Mod360(wheel()->Circle->localEulerAngles().z), 115.f, 0.5f);
    // The full turns are dropped once the wheel rests, so the next spin starts from 115 and not
    // from 1915.
    EXPECT_FLOAT_EQ(wheel()->startAngle(), 115.f);
    EXPECT_FALSE(wheel()->FreeTurnButton->interactable) << "the free spin is spent";
    EXPECT_TRUE(wheel()->PaidTurnButton->interactable);
    EXPECT_TRUE(wheel()->btnClose->interactable);
}

TEST_F(Wheel, TheSpinAfterTheFreeOneIsPaidWithAVideoAndStartsWhereTheLastStopped) {
    const FortuneWheelSector prize = wheel()->Sectors[4];
    ASSERT_EQ(prize.typeRewardSpin, TypeRewardSpin::Gem);
    RunFor(1.05f);
    Open();
    Favour(2);
    Press();
    Spin();
    Favour(4);
    const std::string freeSpunAt = PlayerPrefSave::TimeSpinWheel();
    const double gems = PlayerPrefSave::Gem();

    // No video loaded, or one closed early: nothing turns, nothing is paid.
    ads->ready = false;
    Press();
    ads->ready = true;
    Press();
    ads->Abandon();
    Step();
    // Both requests count: the one dropped for want of a video and the one closed early.
    EXPECT_EQ(ads->asked, 2);
    EXPECT_FALSE(wheel()->isStarted());

    Press();
    ads->Complete();
    ASSERT_TRUE(wheel()->isStarted());
    EXPECT_FLOAT_EQ(wheel()->startAngle(), 115.f);
    Step();
    EXPECT_NEAR(wheel()->Circle->localEulerAngles().z, 115.f, 1.f);
    Spin();
    EXPECT_EQ(PlayerPrefSave::Gem(), gems + prize.RewardValue);
    EXPECT_EQ(PlayerPrefSave::TimeSpinWheel(), freeSpunAt)
        << "a paid spin leaves the free spin's clock alone";
    // Sector 4 ends at 225, and 20 less is 205.
    EXPECT_NEAR(Mod360(wheel()->Circle->localEulerAngles().z), 45.f * 5.f - 20.f, 0.5f);
}

TEST_F(Wheel, OpeningLabelsTheSectorsAndHidesTheFarmControlsUntilClosed) {
    PlayerPrefSave::SetIdMissionCurrent(9);
    Open();
    EXPECT_TRUE(Shown(wheel()));
    for (const FortuneWheelSector& s : wheel()->Sectors)
        EXPECT_EQ(s.ValueTextObject->text, CurrencyManager::Convert(s.RewardValue));
    for (const Ref<GameObject>& o : ui.hud->OffUIMachine) EXPECT_FALSE(o->activeSelf());
    wheel()->btnClose->Click();
    Step();
    EXPECT_FALSE(Shown(wheel()));
    for (const Ref<GameObject>& o : ui.hud->OffUIMachine) EXPECT_TRUE(o->activeSelf());
}

}  // namespace
}  // namespace hm::test
