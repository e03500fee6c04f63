/*
 * Checks how experience gains turn into levels and how the level badge of the main interface shows
 * them. Gains are posted through the shared progression fixture, and the outcome is read from the
 * saved level and experience, the recorded level-up events, the backend's messages, the log and
 * the badge texts. A gain is added to the saved experience and compared with the need of the
 * current level once, so a large surplus stays and waits for the next gain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/progression/ProgressionTest.h"

namespace hm::test {
namespace {

using Experience = ProgressionTest;

// One table row: the saved level and experience before, the gains in posting order, and what must
// be saved afterwards.
struct ExpCase {
    const char* what;
    int level;
    float exp;
    std::vector<float> gains;
    int levelAfter;
    float expAfter;
    std::vector<int> levelUps;  // the saved level each OnLevelUp saw
};

// Levels 1 and 2 need 100, level 3 (the last row) 200, and so does every level past it.
TEST_F(Experience, GainsCarryTheSurplusOverOneLevelAtATime) {
    // Worked through for {250, 1} from level 1: 250 - 100 leaves 150 at level 2, which is over
    // that level's need but is not checked again; the next gain makes 151, and 151 - 100 leaves 51
    // at level 3.
    const std::vector<ExpCase> cases = {
        {"below the need", 1, 0.f, {99.5f}, 1, 99.5f, {}},
        {"90 + 25 at need 100", 1, 90.f, {25.f}, 2, 15.f, {2}},
        {"exactly the need", 1, 60.f, {40.f}, 2, 0.f, {2}},
        {"250 crosses two needs but gains one level", 1, 0.f, {250.f}, 2, 150.f, {2}},
        {"the next gain of any size takes the second", 1, 0.f, {250.f, 1.f}, 3, 51.f, {2, 3}},
        {"the last row's need at its own level", 3, 150.f, {60.f}, 4, 10.f, {4}},
        {"past the last row the last row applies", 12, 190.f, {10.f, 150.f, 50.f}, 14, 0.f, {13, 14}},
    };
    for (const ExpCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefSave::SetLevelCurrent(c.level);
        PlayerPrefSave::SetExpCurrent(c.exp);
        // The event log and the backend's list grow across cases, so both are emptied for the
        // counts to belong to this case.
        events->levelUps.clear();
        backend->sent.clear();
        for (float gain : c.gains) PostExp(gain);
        EXPECT_EQ(PlayerPrefSave::LevelCurrent(), c.levelAfter);
        EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), c.expAfter);
        EXPECT_EQ(events->levelUps, c.levelUps);
        // Each level-up is mirrored to the backend once.
        size_t levels = 0;
        // The comparison adds 1 for a match and 0 otherwise, so other messages to the backend are
        // ignored.
        for (const std::string& s : backend->sent) levels += s == "+level";
        EXPECT_EQ(levels, c.levelUps.size());
    }
}

TEST_F(Experience, TheBoostDoublesEveryGainAndSaysSo) {
    SpecialCountdown::boostActive = true;
    PostExp(10.f);
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 20.f);
    EXPECT_TRUE(Logged("Boosted EXP = 20"));

    // The doubled gain is what reaches the need: 90 + 2 × 10.
    PlayerPrefSave::SetExpCurrent(90.f);
    PostExp(10.f);
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 2);
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 10.f);
    EXPECT_TRUE(Logged("LEVEL UP!!!!!!!!!"));

    // The flag is static and would otherwise stay on after this test. With it off, 10 more points
    // give 10 + 10 = 20.
    SpecialCountdown::boostActive = false;
    PostExp(10.f);
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 20.f);
}

TEST_F(Experience, TheBadgeShowsTheFinalState) {
    PlayerPrefSave::SetExpCurrent(90.f);
    PostExp(25.f);
    EXPECT_EQ(ui.hud->txtLevel->text, "2");
    EXPECT_EQ(ui.hud->txtExpLevel->text, "15/100");
    EXPECT_FLOAT_EQ(ui.hud->imgFillLevel->fillAmount, 0.15f);

    // A negative gain is simply added: 15 - 2.5 = 12.5, with the level unchanged.
    PostExp(-2.5f);
    EXPECT_EQ(ui.hud->txtExpLevel->text, "12.5/100");

    // A surplus worth more than the level shows as a full bar, not an overflowing one.
    PostExp(250.f);
    // 12.5 + 250 = 262.5, less the need of 100, leaves 162.5 at level 3.
    EXPECT_EQ(ui.hud->txtLevel->text, "3");
    EXPECT_EQ(ui.hud->txtExpLevel->text, "162.5/200");
    PostExp(300.f);
    EXPECT_EQ(ui.hud->txtExpLevel->text, "262.5/200");
    // 162.5 + 300 - 200 leaves 262.5 of 200, a ratio of about 1.31 that the bar limits to 1.
    EXPECT_FLOAT_EQ(ui.hud->imgFillLevel->fillAmount, 1.f);
}

TEST_F(Experience, TheLevelTextShowsTheSavedLevelAtOnceAndLooksAgainAfterFiveSeconds) {
    EXPECT_EQ(ui.hud->txtExpLevel->text, "0/100");
    EXPECT_EQ(ui.hud->txtLevel->text, "1");
    // A balance read-back writes the saved level without an event.
    PlayerPrefSave::SetLevelCurrent(3);
    PlayerPrefSave::SetExpCurrent(12.f);
    // 4.8 s stay just short of the five-second look and the next 0.3 s pass it, which brackets the
    // interval.
    RunFor(4.8f);
    EXPECT_EQ(ui.hud->txtLevel->text, "1");
    RunFor(0.3f);
    EXPECT_EQ(ui.hud->txtExpLevel->text, "12/200");
    EXPECT_EQ(ui.hud->txtLevel->text, "3");
}

TEST_F(Experience, AnEarlyGainShowsAtOnce) {
    PlayerPrefSave::SetLevelCurrent(3);
    PostExp(7.f);
    // The gain's event redraws both texts from the saved values, without waiting for the timed
    // look.
    EXPECT_EQ(ui.hud->txtExpLevel->text, "7/200");
    EXPECT_EQ(ui.hud->txtLevel->text, "3");
}

TEST_F(Experience, AnEmptyLevelTableKeepsTheExperienceAndNeverLevels) {
    data->dataLevelUp.clear();
    PostExp(500.f);
    PostExp(500.f);
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 1);
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 1000.f);
    EXPECT_EQ(ui.hud->txtExpLevel->text, "1000/0");
    // With no table the need is 0; the bar must show empty instead of a division by zero.
    EXPECT_FLOAT_EQ(ui.hud->imgFillLevel->fillAmount, 0.f);
    int warnings = 0;
    for (const std::string& line : logLines)
        warnings += line.find("level table is empty") != std::string::npos;
    // Two gains were posted, yet the warning is logged once.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace hm::test
