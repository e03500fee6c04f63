/*
 * Has the RewardsBot play the real game until it reports that it is finished, then checks the
 * prizes it printed against the balances saved on disk. A test may first write a save through
 * OpenStore; Play then installs the game on that folder, runs it and quits, and Printed adds up
 * the prize lines. A store opened by a test must be closed before Play, and the saved values are
 * read only after it, when the game has let go of the folder.
 */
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
#include "game/boot/GameBootstrap.h"
#include "game/bot/RewardsBot.h"
#include "game/farm/SpecialCountdown.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

class BotRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch =
            fs::temp_directory_path() / ("hollowmead-rewards-" + std::to_string(std::random_device{}()) +
                                         "-" + std::to_string(::getpid()));
        fs::create_directories(scratch / "data");
        Input::Reset();
        // Static, so a boost started in one test would otherwise still be running in the next.
        SpecialCountdown::boostActive = false;
    }
    void TearDown() override {
        // A Play that failed half-way leaves the world alive. It must go before the folder, and
        // before printed, which the bot writes to.
        world.reset();
        Input::Reset();
        SpecialCountdown::boostActive = false;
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
        RewardsBot& bot = world->AddSystem<RewardsBot>(printed, [] {});
        ASSERT_TRUE(world->RunUntil([&] { return bot.finished(); }, 400.f, kFrame)) << printed.str();
        // Read before the reset, since the bot belongs to the world and goes with it.
        exitCode = bot.exitCode();
        world->ApplicationQuit();
        world.reset();
    }
    // The sum of the amounts of one currency on the printed prize lines.
    double Printed(const std::string& currency, int* lines = nullptr) const {
        const std::string text = printed.str();
        // Matches whole amounts with a plus sign only: for "gold", "+300 gold" gives 300.
        const std::regex amount("\\+([0-9]+) " + currency);
        double sum = 0.;
        int n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // rfind from position 0 tests for a prefix, so other lines the bot prints are left out
            // of the sum.
            if (line.rfind("prize:", 0) != 0) continue;
            ++n;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), amount);
                 it != std::sregex_iterator(); ++it)
                sum += std::stod((*it)[1].str());
        }
        // Counts every prize line, including those that paid nothing in this currency.
        if (lines) *lines = n;
        return sum;
    }

    fs::path scratch;
    std::unique_ptr<World> world;
    std::ostringstream printed;
    // Stays -1 if Play stops early, so the tests' check for 0 fails then too.
    int exitCode = -1;
};

TEST_F(BotRewardsTest, FromASavePastTheTutorialItTakesEveryRewardAndTheBalancesAddUp) {
    {
        // The inner block closes this store before Play opens the same folder.
        auto store = OpenStore();
        store->SetInt("IdMissionCurrent", 9);
        store->SetInt("LevelCurrent", 3);
        store->SetString("Gold", "1000");
        store->SetString("Gem", "50");
        store->Save();
    }
    Play();
    ASSERT_EQ(exitCode, 0) << printed.str();
    int prizes = 0;
    const double gold = Printed("gold", &prizes);
    const double gems = Printed("gems");
    EXPECT_EQ(prizes, 4) << printed.str();  // two spins, the chest, the boost
    EXPECT_GE(gold, 300.) << "the chest alone pays 300 to 499 gold";

    auto store = OpenStore();
    // Exact equality works because the amounts are whole numbers. It also means that gold gained
    // or spent without a prize line fails the test.
    EXPECT_EQ(std::stod(store->GetString("Gold")), 1000. + gold) << printed.str();
    EXPECT_EQ(std::stod(store->GetString("Gem")), 50. + gems) << printed.str();
    EXPECT_FALSE(store->GetString("TimeSpinWheel").empty());
    EXPECT_TRUE(store->HasKey(SpecialCountdown::kKeyTargetDate));
}

// From a new farm the tutorial comes first, and its last mission leaves the farmer in the house's
// rooms: the bot goes back out to the farm for the rewards.
TEST_F(BotRewardsTest, FromANewFarmItPlaysTheTutorialAndComesOutOfTheRoomsForTheRewards) {
    // No save is written first, so the game starts from nothing.
    Play();
    ASSERT_EQ(exitCode, 0) << printed.str();
    EXPECT_NE(printed.str().find("bot: the tutorial is over"), std::string::npos) << printed.str();
    int prizes = 0;
    // Only the line count is wanted here; the sum is dropped, as the tutorial moves gold as well
    // and the final balance would not be prizes alone.
    Printed("gold", &prizes);
    EXPECT_EQ(prizes, 4) << printed.str();
}

}  // namespace
}  // namespace hm
