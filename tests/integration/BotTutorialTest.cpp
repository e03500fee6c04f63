#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "game/bot/TutorialBot.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameCommandLine.h"

namespace hm {
namespace {

namespace fs = std::filesystem;
using ::testing::ContainsRegex;
using ::testing::MatchesRegex;

constexpr float kFrame = 1.f / 60.f;

class BotTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("hollowmead-bot-" + std::to_string(std::random_device{}()) +
                                               "-" + std::to_string(::getpid()));
        fs::create_directories(scratch);
        Input::Reset();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
        fs::remove_all(scratch);
    }

    // Plays a fresh game with the bot until it stops (or a limit far beyond what it needs), then
    // quits the game so that everything is on disk.
    void Play(const std::string& contentDir = HM_CONTENT_DIR) {
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = (scratch / "data").string();
        options.contentDir = contentDir;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        TutorialBot& bot = world->AddSystem<TutorialBot>(printed, [] {});
        ASSERT_TRUE(world->RunUntil([&] { return bot.finished(); }, 300.f, kFrame)) << printed.str();
        exitCode = bot.exitCode();
        world->ApplicationQuit();
        world.reset();
    }
    // A saved number, or fallback when it was never written.
    int Saved(const std::string& key, int fallback = -1) {
        auto store = KeyValueStore::Open(scratch / "data");
        return store->GetInt(key, fallback);
    }

    fs::path scratch;
    std::unique_ptr<World> world;
    std::ostringstream printed;
    int exitCode = -1;
};

TEST_F(BotTutorialTest, FromAFreshStartItSowsAndHarvestsThroughTheFirstTwoMissions) {
    Play();
    EXPECT_EQ(exitCode, 0) << printed.str();
    EXPECT_THAT(printed.str(), MatchesRegex("mission 0 \"Sow\" done in [0-9]+\\.[0-9] s of game time\n"
                                            "mission 1 \"Harvest\" done in [0-9]+\\.[0-9] s of game time\n"
                                            "bot: nothing left to do at mission 2 \\(at HenHouse\\) after "
                                            "[0-9]+\\.[0-9] s of game time\n"));
    EXPECT_EQ(Saved("IdMissionCurrent"), 2);
    EXPECT_EQ(Saved("CountMission0"), 6);
    EXPECT_EQ(Saved("CountMission1"), 6);
    // The ripe tutorial field, then the one it sowed: twelve sheaves of wheat.
    EXPECT_EQ(Saved("TotalProduct0"), 12);
    // Harvesting raised the level, whose popup the bot closed to go on.
    EXPECT_GE(Saved("LevelCurrent"), 2);
}

// A farmer walled off from the tutorial field makes no progress; the bot says where it is stuck.
TEST_F(BotTutorialTest, AFarmerThatCannotReachTheTargetEndsTheRunWithAFailure) {
    const fs::path content = scratch / "content";
    fs::copy(HM_CONTENT_DIR, content, fs::copy_options::recursive);
    nlohmann::json farm = nlohmann::json::parse(std::ifstream(content / "scenes" / "farm.json"));
    farm["placements"].push_back({{"prefab", "Fence"},
                                  {"name", "Wall"},
                                  {"position", {-1, 0, -12}},
                                  {"rotation", 90},
                                  {"values", {{"length", 12}}}});
    std::ofstream(content / "scenes" / "farm.json") << farm.dump();

    Play(content.string());
    EXPECT_EQ(exitCode, 1);
    EXPECT_THAT(printed.str(),
                ContainsRegex("^bot: stuck on the way to TutField, [0-9.]+ units short after"));
    EXPECT_EQ(Saved("IdMissionCurrent", 0), 0);
    EXPECT_EQ(Saved("TotalProduct0", 0), 0);
}

// The game's own executable, as a player would start it.
TEST_F(BotTutorialTest, TheGameRunHeadlessWithTheBotExitsZeroWithTheMissionsDone) {
    const std::string command = std::string(HM_GAME_EXE) + " --headless --bot tutorial --data-dir '" +
                                (scratch / "data").string() + "' > '" + (scratch / "out.txt").string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ostringstream out;
    out << std::ifstream(scratch / "out.txt").rdbuf();
    EXPECT_THAT(out.str(), ContainsRegex("mission 1 \"Harvest\" done in"));
    EXPECT_EQ(Saved("IdMissionCurrent"), 2);
}

TEST(BotCommandLineTest, OnlyKnownBotsAreAccepted) {
    GameCommandLine cl;
    std::string error;
    const char* tutorial[] = {"hollowmead", "--bot", "tutorial", "--headless"};
    ASSERT_TRUE(GameCommandLine::Parse(4, tutorial, cl, &error)) << error;
    EXPECT_EQ(cl.bot, "tutorial");
    EXPECT_TRUE(cl.app.headless);
    for (const std::vector<const char*>& args :
         std::vector<std::vector<const char*>>{{"hollowmead", "--bot"},
                                               {"hollowmead", "--bot", "--headless"},
                                               {"hollowmead", "--bot", "farmer"}}) {
        GameCommandLine other;
        EXPECT_FALSE(GameCommandLine::Parse(int(args.size()), args.data(), other, &error)) << args.back();
        EXPECT_EQ(error, "--bot needs the name of a bot: tutorial");
    }
    EXPECT_NE(GameCommandLine::Usage().find("--bot tutorial"), std::string::npos);
}

}  // namespace
}  // namespace hm
