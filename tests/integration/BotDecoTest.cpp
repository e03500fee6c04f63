#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "game/boot/GameBootstrap.h"
#include "game/bot/DecoBot.h"
#include "game/core/PlayerPrefSave.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

class BotDecoTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("hollowmead-deco-" + std::to_string(std::random_device{}()) +
                                               "-" + std::to_string(::getpid()));
        fs::create_directories(scratch / "data");
        Input::Reset();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
        fs::remove_all(scratch);
    }
    std::unique_ptr<KeyValueStore> OpenStore() { return KeyValueStore::Open(scratch / "data"); }

    // Plays with the bot until it stops, then quits so that everything is on disk.
    void Play() {
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = (scratch / "data").string();
        options.contentDir = HM_CONTENT_DIR;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        DecoBot& bot = world->AddSystem<DecoBot>(printed, [] {});
        ASSERT_TRUE(world->RunUntil([&] { return bot.finished(); }, 200.f, kFrame)) << printed.str();
        exitCode = bot.exitCode();
        world->ApplicationQuit();
        world.reset();
    }

    fs::path scratch;
    std::unique_ptr<World> world;
    std::ostringstream printed;
    int exitCode = -1;
};

// Past the tutorial with 20 gems at level 3, an hour after the last claim: the cheapest item it
// can have is the 12-gem sofa; the claim pays the hour's base income and the sofa's seconds.
TEST_F(BotDecoTest, FromASavePastTheTutorialItBuysTheCheapestItemClaimsAndGoesBack) {
    WallClock::SetOffsetSeconds(-3600);
    const std::string anHourAgo = PlayerPrefSave::CurrentDateTimeText();
    WallClock::SetOffsetSeconds(0);
    {
        auto store = OpenStore();
        store->SetInt("IdMissionCurrent", 9);
        store->SetInt("LevelCurrent", 3);
        store->SetInt("CountPlayGame", 1);
        store->SetString("Gem", "20");
        store->SetString("TimeTotalIdleDeco", anHourAgo);
        store->Save();
    }
    Play();
    ASSERT_EQ(exitCode, 0) << printed.str();
    const std::string out = printed.str();
    EXPECT_NE(out.find("bought: Sofa for the Living Room, 12.000 gems"), std::string::npos) << out;
    EXPECT_NE(out.find("selected: Sofa"), std::string::npos) << out;
    std::smatch claimed;
    ASSERT_TRUE(std::regex_search(out, claimed, std::regex("claimed: ([0-9.]+) idle gems"))) << out;
    const double paid = std::stod(claimed[1].str());
    EXPECT_GE(paid, 1.5) << "an hour of the base rate";
    EXPECT_LT(paid, 1.7);
    EXPECT_NE(out.find("bot: back on the farm"), std::string::npos) << out;

    auto store = OpenStore();
    EXPECT_TRUE(store->HasKey("OwnDeco0number0"));
    EXPECT_EQ(store->GetInt("DecoCurrent0", -1), 0);
    EXPECT_NEAR(std::stod(store->GetString("Gem")), 20. - 12. + paid, 1e-3);
}

// At the tutorial's last mission the tutorial bot walks onto the house's circle, which counts the
// mission and takes it indoors; the decoration bot carries on from there.
TEST_F(BotDecoTest, AtTheLastMissionTheDoorFinishesTheTutorialOnTheWayIn) {
    {
        auto store = OpenStore();
        store->SetInt("IdMissionCurrent", 8);
        store->SetInt("LevelCurrent", 3);
        store->SetString("Gem", "14");
        store->Save();
    }
    Play();
    ASSERT_EQ(exitCode, 0) << printed.str();
    const std::string out = printed.str();
    EXPECT_NE(out.find("mission 8 \"Main house\" done"), std::string::npos) << out;
    EXPECT_NE(out.find("bought: Sofa"), std::string::npos) << out;
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("IdMissionCurrent"), 9);
    EXPECT_TRUE(store->HasKey("OwnDeco0number0"));
}

}  // namespace
}  // namespace hm
