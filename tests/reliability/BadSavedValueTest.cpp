// Bad saved values, one per row: the game starts on a save holding it, names the key, brings the
// value into its range (never wrapping it) and loses nothing it could keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/FieldController.h"
#include "game/services/SingularManager.h"
#include "tests/engine/platform/RawDb.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

constexpr float kFrame = 1.f / 60.f;

const GameData& Tables() {
    static const GameData data = LoadGameData(HM_CONTENT_DIR).data;
    return data;
}
std::string LastLevel() {
    return std::to_string(Tables().dataLevelUp.size() - 1);
}
std::string Missions() {
    return std::to_string(Tables().dataMission.listMission.size());
}
std::string Need0() {
    return std::to_string(Tables().dataMission.listMission.at(0).CountNeed);
}

// A run of the game over a save folder, from its first frame to a quit.
class SavedGame : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.path / "save.db"; }

    // Writes rows straight into save.db, as another writer (or a damaged one) would.
    void Seed(const std::string& key, const std::string& sqlLiteral) {
        if (!std::filesystem::exists(File())) KeyValueStore::Open(dir.path).reset();
        RawDb(File()).Query("INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + sqlLiteral + ")");
    }
    void Start(int64_t clockOffset = 0) {
        SingularManager::Reset();
        GameStateManager::ResetState();
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = dir.path.string();
        options.clockOffsetSeconds = clockOffset;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
    }
    void Quit() {
        world->ApplicationQuit();
        world.reset();
        WallClock::SetOffsetSeconds(0);
    }
    void RunUntilFarm() {
        ASSERT_TRUE(world->RunUntil([] { return GameObject::Find("CornField") != nullptr; }, 5.f, kFrame));
        world->Step(kFrame);
    }
    // The stored value as SQL writes it ('text', 12, 1.5, X'00'), or empty when absent.
    std::string Stored(const std::string& key) {
        return RawDb(File()).One("SELECT quote(value) FROM prefs WHERE key = '" + key + "'");
    }

    TempDir dir;
    LogCapture log;
    std::unique_ptr<World> world;
};

struct BadValue {
    const char* name;
    std::string key;
    std::string seeded;           // an SQL literal
    std::string after;            // quote(value) once the game has started and quit
    bool logged;                  // a line names the key
    std::string asideAfter = {};  // quote(value) of "<key>.unreadable", when the old value is kept
    double amount = -1;           // for a balance, the amount the game reads while it runs
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BadValue> Cases() {
    return {
        {"LevelPastTheTable", "LevelCurrent", "99999", LastLevel(), true},
        {"LevelZero", "LevelCurrent", "0", "1", true},
        {"LevelNegative", "LevelCurrent", "-3", "1", true},
        {"ExpNegative", "ExpCurrent", "-5.0", "0.0", true},
        {"MissionPastTheChain", "IdMissionCurrent", "999", Missions(), true},
        {"MissionNegative", "IdMissionCurrent", "-1", "0", true},
        {"MissionCountAboveTheNeed", "CountMission0", "7", Need0(), true},
        {"MissionCountNegative", "CountMission0", "-2", "0", true},
        {"StockNegative", "TotalProduct2", "-7", "0", true},
        {"StockAtTheLimit", "TotalProduct2", "2147483647", "2147483647", false},
        {"StockBeyond32Bits", "TotalProduct2", "9000000000", "2147483647", true, "9000000000"},
        {"PlayCountAtTheLimit", "CountPlayGame", "2147483647", "2147483647", false},
        {"PlayCountNegative", "CountPlayGame", "-4", "1", true},
        {"PlayCountBeyond32Bits", "CountPlayGame", "5000000000", "2147483647", true, "5000000000"},
        {"MusicAboveOne", "Music", "5.0", "1.0", true},
        {"SoundNegative", "Sound", "-1.0", "0.0", true},
        {"FlagAboveOne", "FirstOder", "3", "1", true},
        {"GoldNegativeText", "Gold", "'-100'", "'0'", true},
        {"GoldAsAnInteger", "Gold", "5000", "5000", false, {}, 5000},
        {"GoldAsAReal", "Gold", "5000.5", "5000.5", false, {}, 5000.5},
        {"GoldAsABlob", "Gold", "x'00ff'", "'400'", true, "X'00FF'"},
        {"GoldUnreadableText", "Gold", "'lots'", "'400'", true, "'lots'"},
        {"GemInfinite", "Gem", "'inf'", "'10'", true, "'inf'"},
        {"GemAsAnInteger", "Gem", "25", "25", false, {}, 25},
    };
}

class BadSavedValueTest : public SavedGame, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadSavedValueTest, IsNamedAndBroughtIntoRangeNeverWrapped) {
    const BadValue& c = GetParam();
    Seed(c.key, c.seeded);
    Start();
    // Money is counted and shown while the game runs: spend nothing, earn nothing.
    world->RunFor(0.5f, kFrame);
    if (c.amount >= 0) {
        EXPECT_EQ(c.key == "Gold" ? PlayerPrefSave::Gold() : PlayerPrefSave::Gem(), c.amount);
    }
    Quit();
    EXPECT_EQ(Stored(c.key), c.after) << log.All();
    EXPECT_EQ(log.Count("'" + c.key + "'") + log.Count(" " + c.key + " ") > 0, c.logged) << log.All();
    EXPECT_EQ(Stored(c.key + ".unreadable"), c.asideAfter) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Keys, BadSavedValueTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A remaining growth time far beyond any crop's ripens within the crop's own time, and a
// negative one at once.
TEST_F(SavedGame, AGrowthTimeOutsideTheCropsTimeIsTakenAsTheNearestEnd) {
    Start();
    RunUntilFarm();
    FieldController* field = GameObject::Find("CornField")->GetComponent<FieldController>();
    const std::string timeKey = field->KeyFollowPosition(FieldController::kKeyTime);
    const std::string statusKey = field->KeyFollowPosition(FieldController::kKeyStatus);
    const float full = std::max(FieldController::kTutorialGrowSeconds, field->Product().timeProduce);
    Quit();

    for (const char* seconds : {"1e30", "-50.0"}) {
        SCOPED_TRACE(seconds);
        Seed(statusKey, "'growing'");
        Seed(timeKey, seconds);
        log.lines.clear();
        Start();
        RunUntilFarm();
        field = GameObject::Find("CornField")->GetComponent<FieldController>();
        EXPECT_LE(field->time, full);
        EXPECT_GE(field->time, 0.f);
        EXPECT_EQ(log.Count(timeKey, "outside"), 1) << log.All();
        world->RunFor(1.1f, kFrame);  // a tick saves the time left
        Quit();
        EXPECT_LE(std::stod(Stored(timeKey).empty() ? "0" : Stored(timeKey)), double(full));
    }
}

// A stock at the 32-bit limit stays there when a harvest adds to it, instead of wrapping negative.
TEST_F(SavedGame, AStockAtTheLimitStaysThereWhenMoreComesIn) {
    Seed("TotalProduct0", "2147483647");
    Start();
    RunUntilFarm();
    ASSERT_TRUE(UIController::instance);
    UIController::instance->ChangeProduct(0, 2);
    Quit();
    EXPECT_EQ(Stored("TotalProduct0"), "2147483647");
}

}  // namespace
}  // namespace hm::test
