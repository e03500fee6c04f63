#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "game/boot/GameBootstrap.h"
#include "game/boot/GameCommandLine.h"
#include "game/bot/TutorialBot.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/services/AdManager.h"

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
    void Play(int goalMission, const std::string& contentDir = HM_CONTENT_DIR, float limitSeconds = 300.f) {
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = (scratch / "data").string();
        options.contentDir = contentDir;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        TutorialBot& bot = world->AddSystem<TutorialBot>(
            printed, [] {}, goalMission);
        ASSERT_TRUE(world->RunUntil([&] { return bot.finished(); }, limitSeconds, kFrame)) << printed.str();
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

TEST_F(BotTutorialTest, AskedForTheFirstTwoMissionsItHarvestsSowsHarvestsAndExitsZero) {
    Play(1);
    EXPECT_EQ(exitCode, 0) << printed.str();
    EXPECT_THAT(printed.str(),
                MatchesRegex("mission 0 \"Sow\" done in [0-9]+\\.[0-9] s of game time\n"
                             "mission 1 \"Harvest\" done in [0-9]+\\.[0-9] s of game time\n"
                             "bot: mission 1 is done, as asked after [0-9]+\\.[0-9] s of game time\n"));
    EXPECT_EQ(Saved("IdMissionCurrent"), 2);
    EXPECT_EQ(Saved("CountMission0"), 6);
    EXPECT_EQ(Saved("CountMission1"), 6);
    // The ripe tutorial field, then the one it sowed: twelve sheaves of wheat.
    EXPECT_EQ(Saved("TotalProduct0"), 12);
    // Harvesting raised the level, whose popup the bot closed to go on.
    EXPECT_GE(Saved("LevelCurrent"), 2);
}

// From a save at the order mission with six eggs and a bread in store for the first order and two
// more eggs for the tutorial customer: into the order house to deliver, into the customer to sell.
TEST_F(BotTutorialTest, FromTheOrderMissionItDeliversTheFirstOrderAndServesTheFirstCustomer) {
    {
        auto store = KeyValueStore::Open(scratch / "data");
        store->SetInt("IdMissionCurrent", 6);
        store->SetInt("LevelCurrent", 4);
        store->SetInt("TotalProduct8", 8);
        store->SetInt("TotalProduct10", 1);
        store->Save();
    }
    Play(7);
    EXPECT_EQ(exitCode, 0) << printed.str();
    EXPECT_THAT(printed.str(),
                MatchesRegex("mission 6 \"First order\" done in [0-9.]+ s of game time\n"
                             "mission 7 \"First customer\" done in [0-9.]+ s of game time\n"
                             "bot: mission 7 is done, as asked after [0-9.]+ s of game time\n"));
    EXPECT_EQ(Saved("IdMissionCurrent"), 8);
    EXPECT_EQ(Saved("FirstOder"), 1);
    EXPECT_EQ(Saved("TotalProduct8"), 0) << "six eggs for the order, two for the customer";
    EXPECT_EQ(Saved("TotalProduct10"), 0);
}

// With no welcome period the first level-up brings an interstitial; the bot waits until it can be
// closed, closes it through its cross and plays on.
TEST_F(BotTutorialTest, AnInterstitialOnTheWayIsWatchedAndClosed) {
    fs::create_directories(scratch / "data");
    std::ofstream(scratch / "data" / "services.json") << R"({"advertising": {"welcomeTimer": 0.1}})";
    world = std::make_unique<World>();
    GameOptions options;
    options.dataDir = (scratch / "data").string();
    std::ostringstream errors;
    ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
    TutorialBot& bot = world->AddSystem<TutorialBot>(
        printed, [] {}, 1);
    float longest = 0.f;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            const AdManager* ads = AdManager::Instance.Get();
            const auto* house = ads ? dynamic_cast<const HouseAdNetwork*>(ads->network.Get()) : nullptr;
            if (house && house->showing() == HouseAdNetwork::Format::Interstitial)
                longest = std::max(longest, house->shownSeconds());
            return bot.finished();
        },
        300.f, kFrame))
        << printed.str();
    EXPECT_EQ(bot.exitCode(), 0) << printed.str();
    EXPECT_GE(longest, HouseAdNetwork::kInterstitialCloseSeconds);
    EXPECT_LT(longest, HouseAdNetwork::kInterstitialCloseSeconds + 1.f) << "closed soon after it could be";
}

// The hen house stands behind a plot: the bot buys it by standing on it, which counts towards
// feeding the hens, then feeds them once and collects what they lay.
TEST_F(BotTutorialTest, AskedForTheHenHouseMissionsItBuysTheHenHouseFeedsTheHensAndCollectsTheEggs) {
    Play(3);
    EXPECT_EQ(exitCode, 0) << printed.str();
    EXPECT_THAT(printed.str(),
                MatchesRegex("mission 0 \"Sow\" done in [0-9]+\\.[0-9] s of game time\n"
                             "mission 1 \"Harvest\" done in [0-9]+\\.[0-9] s of game time\n"
                             "mission 2 \"Feed the hens\" done in [0-9]+\\.[0-9] s of game time\n"
                             "mission 3 \"Collect eggs\" done in [0-9]+\\.[0-9] s of game time\n"
                             "bot: mission 3 is done, as asked after [0-9]+\\.[0-9] s of game time\n"));
    EXPECT_EQ(Saved("IdMissionCurrent"), 4);
    EXPECT_EQ(Saved("CountMission2"), 2);
    EXPECT_EQ(Saved("CountMission3"), 3);
    EXPECT_EQ(Saved("UnlockItemHenHouse"), 1);
    EXPECT_EQ(Saved("UnlockItemMachine_Bakery", 0), 0);
    // Twelve sheaves of wheat, three of them eaten in one feeding that laid three eggs.
    EXPECT_EQ(Saved("TotalProduct0"), 9);
    EXPECT_EQ(Saved("TotalProduct8"), 3);
}

// The bakery too is bought on its plot; the bot starts bread in the machine panel with wheat it
// has and collects the loaf when it is baked.
TEST_F(BotTutorialTest, AskedForTheBakeryMissionsItBuysTheBakeryBakesAndCollectsBread) {
    Play(5);
    EXPECT_EQ(exitCode, 0) << printed.str();
    EXPECT_THAT(printed.str(),
                ContainsRegex("mission 4 \"Start the bakery\" done in [0-9]+\\.[0-9] s of game time\n"
                              "mission 5 \"Collect bread\" done in [0-9]+\\.[0-9] s of game time\n"
                              "bot: mission 5 is done, as asked"));
    EXPECT_EQ(Saved("IdMissionCurrent"), 6);
    EXPECT_EQ(Saved("CountMission4"), 2);
    EXPECT_EQ(Saved("UnlockItemMachine_Bakery"), 1);
    EXPECT_EQ(Saved("TotalProduct0"), 6);
    EXPECT_EQ(Saved("TotalProduct10"), 1);
}

// A fresh game played to the end of the tutorial through the screen alone: the plots bought with
// the gold the missions pay, the goods of the first order and of the first customer made on the
// farm, the main house entered; all in at most twelve minutes of game time.
TEST_F(BotTutorialTest, AFreshGameIsPlayedToTheEndOfTheTutorialWithinTwelveMinutes) {
    Play(TutorialBot::kWholeTutorial, HM_CONTENT_DIR, TutorialBot::kMaxSeconds + 60.f);
    EXPECT_EQ(exitCode, 0) << printed.str();
    std::string expected;
    int mission = 0;
    for (const char* name : {"Sow", "Harvest", "Feed the hens", "Collect eggs", "Start the bakery",
                             "Collect bread", "First order", "First customer", "Main house"})
        expected += "mission " + std::to_string(mission++) + " \"" + name +
                    "\" done in [0-9]+\\.[0-9] s of game time\n";
    EXPECT_THAT(printed.str(),
                MatchesRegex(expected + "bot: the tutorial is over after [0-9]+\\.[0-9] s of game time\n"));
    const std::string out = printed.str();
    const size_t at = out.find("over after ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LE(std::stof(out.substr(at + 11)), 12.f * 60.f) << out;
    EXPECT_EQ(Saved("IdMissionCurrent"), 9);
    for (const char* plot : {"UnlockItemHenHouse", "UnlockItemMachine_Bakery"})
        EXPECT_EQ(Saved(plot), 1) << plot;
}

// A farmer walled off from the tutorial field makes no progress; the bot says where it is stuck.
TEST_F(BotTutorialTest, AFarmerThatCannotReachTheTargetEndsTheRunWithAFailure) {
    const fs::path content = scratch / "content";
    fs::copy(HM_CONTENT_DIR, content, fs::copy_options::recursive);
    nlohmann::json farm = nlohmann::json::parse(std::ifstream(content / "scenes" / "farm.json"));
    // A wall across the way from where the farmer starts to the tutorial field, a step ahead of
    // the farmer.
    auto at = [&](const char* name) {
        for (const nlohmann::json& p : farm["placements"])
            if (p["name"] == name)
                return glm::vec2(p["position"][0].get<float>(), p["position"][2].get<float>());
        ADD_FAILURE() << "no placement " << name;
        return glm::vec2(0.f);
    };
    const glm::vec2 start = at("Farmer");
    const glm::vec2 way = glm::normalize(at("TutField") - start);
    const glm::vec2 wall = start + way;
    farm["placements"].push_back({{"prefab", "Fence"},
                                  {"name", "Wall"},
                                  {"position", {wall.x, 0, wall.y}},
                                  {"rotation", glm::degrees(std::atan2(way.x, way.y))},
                                  {"values", {{"length", 12}}}});
    std::ofstream(content / "scenes" / "farm.json") << farm.dump();

    Play(1, content.string());
    EXPECT_EQ(exitCode, TutorialBot::kStuckExitCode);
    EXPECT_THAT(printed.str(),
                ContainsRegex("^bot: stuck at mission 0 on the way to TutField, [0-9.]+ units short after"));
    EXPECT_EQ(Saved("IdMissionCurrent", 0), 0);
    EXPECT_EQ(Saved("TotalProduct0", 0), 0);
}

// The game's own executable, as a player would start it: exit 0 only for the goal reached, 3 with
// the mission where the bot stopped otherwise, and a screenshot waits for the bot.
struct GameRunCase {
    const char* name;
    std::string options;
    int exitCode;
    std::string printed;
    int missionAfter;
};

class BotGameRunTest : public BotTutorialTest, public ::testing::WithParamInterface<GameRunCase> {};

TEST_P(BotGameRunTest, ExitsZeroOnlyWhenTheGoalIsReached) {
    const GameRunCase& c = GetParam();
    std::string options = c.options;
    const std::string shot = (scratch / "shot.png").string();
    if (const size_t at = options.find("SHOT"); at != std::string::npos) options.replace(at, 4, shot);
    const std::string command = std::string(HM_GAME_EXE) + " " + options + " --bot tutorial --data-dir '" +
                                (scratch / "data").string() + "' > '" + (scratch / "out.txt").string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    std::ostringstream out;
    out << std::ifstream(scratch / "out.txt").rdbuf();
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << out.str();
    EXPECT_THAT(out.str(), ContainsRegex("mission 1 \"Harvest\" done in"));
    EXPECT_THAT(out.str(), ContainsRegex(c.printed));
    EXPECT_EQ(Saved("IdMissionCurrent"), c.missionAfter);
    EXPECT_EQ(fs::exists(shot), c.options.find("SHOT") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BotGameRunTest,
    ::testing::Values(
        GameRunCase{"GoalReached", "--headless --bot-until 1", 0, "bot: mission 1 is done, as asked", 2},
        GameRunCase{"RunEndsBeforeTheGoal", "--headless --seconds 12", TutorialBot::kStuckExitCode,
                    "bot: the run ended at mission 2 before the bot was done", 2},
        GameRunCase{"ScreenshotWaitsForTheBot", "--screenshot SHOT --bot-until 1", 0,
                    "bot: mission 1 is done, as asked", 2}),
    [](const auto& info) { return std::string(info.param.name); });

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
        EXPECT_EQ(error, "--bot needs the name of a bot: tutorial, rewards, deco or play");
    }
    EXPECT_NE(GameCommandLine::Usage().find("--bot tutorial"), std::string::npos);
    const char* rewards[] = {"hollowmead", "--bot", "rewards"};
    GameCommandLine rewardsBot;
    ASSERT_TRUE(GameCommandLine::Parse(3, rewards, rewardsBot, &error)) << error;
    EXPECT_EQ(rewardsBot.bot, "rewards");
    EXPECT_NE(GameCommandLine::Usage().find("--bot rewards"), std::string::npos);
    const char* deco[] = {"hollowmead", "--bot", "deco"};
    GameCommandLine decoBot;
    ASSERT_TRUE(GameCommandLine::Parse(3, deco, decoBot, &error)) << error;
    EXPECT_EQ(decoBot.bot, "deco");
    EXPECT_NE(GameCommandLine::Usage().find("--bot deco"), std::string::npos);
    const char* play[] = {"hollowmead", "--bot", "play"};
    GameCommandLine playBot;
    ASSERT_TRUE(GameCommandLine::Parse(3, play, playBot, &error)) << error;
    EXPECT_EQ(playBot.bot, "play");
    const char* rewardsUntil[] = {"hollowmead", "--bot", "rewards", "--bot-until", "3"};
    EXPECT_FALSE(GameCommandLine::Parse(5, rewardsUntil, rewardsBot, &error));

    const char* until[] = {"hollowmead", "--bot", "tutorial", "--bot-until", "3"};
    GameCommandLine goal;
    ASSERT_TRUE(GameCommandLine::Parse(5, until, goal, &error)) << error;
    EXPECT_EQ(goal.botUntil, 3);
    for (const std::vector<const char*>& args :
         std::vector<std::vector<const char*>>{{"hollowmead", "--bot", "tutorial", "--bot-until", "9"},
                                               {"hollowmead", "--bot", "tutorial", "--bot-until", "-1"},
                                               {"hollowmead", "--bot", "tutorial", "--bot-until", "two"},
                                               {"hollowmead", "--bot", "tutorial", "--bot-until"}}) {
        GameCommandLine other;
        EXPECT_FALSE(GameCommandLine::Parse(int(args.size()), args.data(), other, &error)) << args.back();
        EXPECT_EQ(error, "--bot-until needs a mission number from 0 to 8");
    }
    const char* alone[] = {"hollowmead", "--bot-until", "1"};
    GameCommandLine other;
    EXPECT_FALSE(GameCommandLine::Parse(3, alone, other, &error));
    EXPECT_EQ(error, "--bot-until goes with --bot tutorial");
}

}  // namespace
}  // namespace hm
