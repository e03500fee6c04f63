#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "game/boot/GameBootstrap.h"
#include "game/bot/EconomyTrace.h"
#include "game/bot/PlayBot.h"
#include "game/core/GameRandom.h"
#include "game/farm/SpecialCountdown.h"
#include "tests/support/LogCapture.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

struct PlayedRun {
    int exitCode = -1;
    std::string printed;
    std::string trace;
    std::string errors;  // warnings and errors the game logged
};

class BotPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("hollowmead-play-" + std::to_string(std::random_device{}()) +
                                               "-" + std::to_string(::getpid()));
        fs::create_directories(scratch);
    }
    void TearDown() override {
        GameRandom::Seed(std::nullopt);
        Input::Reset();
        SpecialCountdown::boostActive = false;
        fs::remove_all(scratch);
    }

    // A farm past the tutorial at level 3 with its first plots bought, 60 gold (less than any
    // plot left costs) and a little wheat.
    void PastTheTutorial(const std::string& name) {
        fs::create_directories(scratch / name);
        auto store = KeyValueStore::Open(scratch / name);
        store->SetInt("IdMissionCurrent", 9);
        store->SetInt("LevelCurrent", 3);
        store->SetString("Gold", "60");
        store->SetString("Gem", "10");
        for (const char* plot : {"HenHouse", "Machine_Bakery", "Plot_CarrotField", "Plot_DairyPen"})
            store->SetInt(std::string("UnlockItem") + plot, 1);
        store->SetInt("TotalProduct0", 6);
        store->Save();
    }

    // The farm saved under name (a fresh one when nothing is) played by the bot for that much game
    // time, seeded.
    PlayedRun Play(const std::string& name, float seconds, uint32_t seed) {
        Input::Reset();
        SpecialCountdown::boostActive = false;
        GameRandom::Seed(seed);
        PlayedRun run;
        std::ostringstream printed, trace;
        {
            test::LogCapture log;
            auto world = std::make_unique<World>();
            GameOptions options;
            options.dataDir = (scratch / name).string();
            options.contentDir = HM_CONTENT_DIR;
            fs::create_directories(options.dataDir);
            std::ostringstream errors;
            EXPECT_TRUE(InstallGame(*world, options, errors)) << errors.str();
            PlayBot& bot = world->AddSystem<PlayBot>(
                printed, [] {}, seconds);
            world->AddSystem<EconomyTrace>(trace, &bot);
            EXPECT_TRUE(world->RunUntil([&] { return bot.finished(); }, seconds + 30.f, kFrame))
                << printed.str();
            run.exitCode = bot.exitCode();
            world->ApplicationQuit();
            world.reset();
            for (const auto& [level, line] : log.lines)
                if (level == LogLevel::Warn || level == LogLevel::Error) run.errors += line + "\n";
        }
        run.printed = printed.str();
        run.trace = trace.str();
        return run;
    }

    fs::path scratch;
};

// The columns of a trace row, by name.
struct Row {
    int minute = 0, level = 0;
    double exp = 0., gold = 0., gems = 0.;
    long stock = 0;
    int plots = 0, orders = 0, customers = 0;
};
Row LastRow(const std::string& trace) {
    std::istringstream in(trace);
    std::string line, last;
    std::getline(in, line);
    EXPECT_EQ(line, EconomyTrace::kHeader);
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    Row row;
    char comma;
    std::istringstream fields(last);
    fields >> row.minute >> comma >> row.level >> comma >> row.exp >> comma >> row.gold >> comma >>
        row.gems >> comma >> row.stock >> comma >> row.plots >> comma >> row.orders >> comma >> row.customers;
    return row;
}

// Past the tutorial: a fresh farm's first ten minutes end with less gold than its start, which the
// tutorial's plots and then the next ones, bought as soon as they open, have taken.
TEST_F(BotPlayTest,
       TenMinutesOfPlayPastTheTutorialEndWithMoreGoldAndExperienceACustomerServedAndNothingWrongInTheLog) {
    PastTheTutorial("ten");
    const PlayedRun run = Play("ten", 600.f, 5);
    EXPECT_EQ(run.exitCode, 0) << run.printed;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.printed.find("bot: played 600.0 s"), std::string::npos) << run.printed;

    std::istringstream in(run.trace);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    EXPECT_EQ(first.rfind("0,3,0.0,60,10,6,", 0), 0u) << "level 3, 60 gold, 10 gems, 6 wheat\n" << first;
    int rows = 0;
    for (std::string line; std::getline(in, line);) ++rows;
    EXPECT_EQ(rows, 10) << "a row a minute:\n" << run.trace;

    const Row last = LastRow(run.trace);
    EXPECT_GT(last.gold, 60.) << run.trace;
    EXPECT_GT(last.level, 3) << run.trace;
    // From level 4 customers walk in; the bot sells to them through their panel.
    EXPECT_GE(last.customers, 1) << run.trace;
}

// A fresh farm: the tutorial first, then the farm; gold goes into the tutorial's plots.
TEST_F(BotPlayTest, OneSeedPlaysTheSameRunTwice) {
    const PlayedRun a = Play("a", 240.f, 11);
    const PlayedRun b = Play("b", 240.f, 11);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.printed, b.printed);
    EXPECT_GT(LastRow(a.trace).level, 1) << a.trace;
    EXPECT_NE(a.printed.find("mission 3 \"Collect eggs\" done"), std::string::npos) << a.printed;
}

}  // namespace
}  // namespace hm
