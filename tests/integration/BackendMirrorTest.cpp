// The game against the real hollowmead-backend on loopback: a session's gold, gems and level
// mirrored, and nothing lost on either side when the server is killed mid-session.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/services/PlayfabManager.h"
#include "game/services/SingularManager.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

// The same executable serves as the backend and, with --dump, as the reader of its data directory.
const std::string kExe = HM_BACKEND_EXE;
constexpr float kFrame = 1.f / 60.f;

// The account's line of --dump, {"player":…,"CN":…,"RB":…,"LV":…}.
std::string Dump(const TempDir& server) {
    // A separate process reads the server's data directory, so the tests compare against what the
    // server has stored there, not against what the game believes it sent.
    ChildProcess dump(kExe, {"--data-dir", server.path.string(), "--dump"});
    EXPECT_EQ(dump.Wait(), 0) << dump.output();
    return dump.output();
}

// Compared as exact text, so key order and the closing newline matter, and a second account in the
// dump would fail the match. Gold 400, gems 10 and level 1 end in "CN":400,"RB":10,"LV":1}.
std::string Expected(const std::string& player, int cn, int rb, int lv) {
    return "{\"player\":\"" + player + "\",\"CN\":" + std::to_string(cn) + ",\"RB\":" + std::to_string(rb) +
           ",\"LV\":" + std::to_string(lv) + "}\n";
}

class BackendMirrorTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (world) world->ApplicationQuit();
        world.reset();
        SingularManager::Reset();
    }
    void StartGame(const std::string& address) {
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = game.path.string();
        options.backend = address;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        world->Step(kFrame);
    }
    // Plays frames in real time until pred holds or `seconds` of wall time pass.
    bool PlayUntil(const std::function<bool()>& pred, double seconds) {
        // Each pass advances the game by 1/60 s but sleeps only 2 ms, so game time may run up to
        // about eight times faster than the clock. The sleep gives the server process real time to
        // answer.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred() && std::chrono::steady_clock::now() < end) {
            world->Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so a condition met by the last frame before the deadline still counts.
        return pred();
    }
    static PlayfabManager& Backend() { return *PlayfabManager::Instance; }
    static bool Settled() {
        const PlayfabManager& p = Backend();
        // Balances must have been read and nothing may be left to send, all at the same moment;
        // only then can the dump be compared with the local save.
        return p.inventoryReceived && p.PendingCoins() == 0 && p.PendingGems() == 0 &&
               p.PendingLevel() == 0 && !p.inUse;
    }
    // A level's worth of experience, as a harvest or an order would earn it.
    static void EarnALevel() {
        // One call is expected to raise the level once, however large the amount: the test later
        // looks for a pending level of exactly 1.
        Observer::EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(nullptr, 100000.f);
    }

    // Declared before world, so both folders outlive it. They are separate, which leaves the
    // connection as the only way from one side to the other.
    TempDir game;
    TempDir server;
    std::unique_ptr<World> world;
};

TEST_F(BackendMirrorTest, ASessionIsMirroredAndAKilledServerLosesNothing) {
    int port = 0;
    double gold = 0, gems = 0;
    {
        BackendProcess first(kExe, {"--data-dir", server.path.string()});
        ASSERT_GT(first.port(), 0) << first.output();
        port = first.port();
        StartGame(first.url());
        // The device's first login makes the account with what the device holds.
        ASSERT_TRUE(PlayUntil([] { return PlayfabManager::Instance && Settled(); }, 10)) << first.output();
        const std::string player = Backend().playerId;
        ASSERT_FALSE(player.empty());
        EXPECT_EQ(Dump(server), Expected(player, 400, 10, PlayerPrefSave::LevelCurrent()));

        // Play: an income, a spending, gems spent, and a level-up (whose panel pays its reward).
        UIController* ui = UIController::instance.Get();
        ui->ChangeGold(120, true);
        ui->ChangeGold(-30, true);
        ui->ChangeGem(-3, true);
        EarnALevel();
        ASSERT_TRUE(PlayUntil(Settled, 10));
        // Taken once nothing is pending, so these are the amounts the server holds too, and the
        // baseline for what is earned while it is down.
        gold = PlayerPrefSave::Gold();
        gems = PlayerPrefSave::Gem();
        // 400 + 120 - 30 is 490; the level-up's reward may come on top, hence a lower bound.
        EXPECT_GE(gold, 490);
        EXPECT_EQ(Dump(server), Expected(player, int(gold), int(gems), PlayerPrefSave::LevelCurrent()));
        first.Kill();  // mid-session
    }
    UIController* ui = UIController::instance.Get();
    ui->ChangeGold(55, true);
    ui->ChangeGem(2, true);
    EarnALevel();
    // The condition never holds, so this simply plays two seconds with no server to answer.
    PlayUntil([] { return false; }, 2);
    const double goldWhileDown = PlayerPrefSave::Gold();
    const double gemsWhileDown = PlayerPrefSave::Gem();
    EXPECT_GE(goldWhileDown, gold + 55) << "the player keeps what was earned meanwhile";
    EXPECT_EQ(Backend().PendingCoins(), int64_t(goldWhileDown - gold)) << "and it waits for the server";
    EXPECT_EQ(Backend().PendingGems(), int64_t(gemsWhileDown - gems));
    EXPECT_EQ(Backend().PendingLevel(), 1);

    // The game still has the first address, so the new server must take the same port, and the
    // same data directory to find the account again.
    ChildProcess again(kExe,
                       {"--listen", "127.0.0.1:" + std::to_string(port), "--data-dir", server.path.string()});
    ASSERT_TRUE(PlayUntil([&] { return again.output().find("listening on") != std::string::npos; }, 10))
        << again.output();
    ASSERT_TRUE(PlayUntil(Settled, 40)) << again.output();
    // Catching up must leave the player's balances as they were: a changed amount would mean
    // something was lost or counted twice.
    EXPECT_EQ(PlayerPrefSave::Gold(), goldWhileDown);
    EXPECT_EQ(PlayerPrefSave::Gem(), gemsWhileDown);
    EXPECT_EQ(Dump(server), Expected(Backend().playerId, int(goldWhileDown), int(gemsWhileDown),
                                     PlayerPrefSave::LevelCurrent()));
    again.Signal(SIGTERM);
    again.Wait();
}

}  // namespace
}  // namespace hm::test
