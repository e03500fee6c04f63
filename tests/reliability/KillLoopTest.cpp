// Thirty kill -9s at random moments of the game's own executable played by the tutorial bot:
// after each, the save is a sound database every value of which reads, and progress never went
// backwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/engine/platform/RawDb.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace hm::test {
namespace {

constexpr int kKills = 30;

// What a player would call progress: the tutorial's step, the level, the number of starts. Each
// may only grow.
struct Progress {
    int mission = 0;
    int missionCount = 0;
    int level = 1;
    float exp = 0;
    int starts = 0;

    bool NotBehind(const Progress& o) const {
        return std::tie(mission, missionCount) >= std::tie(o.mission, o.missionCount) &&
               std::tie(level, exp) >= std::tie(o.level, o.exp) && starts >= o.starts;
    }
};

// Starts the game; returns its process id.
pid_t Spawn(const std::filesystem::path& data) {
    const std::string dir = data.string();
    const char* argv[] = {HM_GAME_EXE, "--headless", "--bot", "tutorial", "--data-dir", dir.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, HM_GAME_EXE, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

TEST(KillLoopTest, ThirtyKillsAtRandomMomentsLeaveASoundSaveAndLoseNoProgress) {
    TempDir dir;
    std::mt19937 random(21);
    std::uniform_int_distribution<int> moment(20, 1400);  // ms; a whole bot run takes about a second
    int kills = 0;
    int sound = 0;
    int kept = 0;
    int round = 0;
    Progress last;
    while (kills < kKills) {
        const std::filesystem::path data = dir.path / ("round" + std::to_string(round));
        const pid_t pid = Spawn(data);
        ASSERT_GT(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(moment(random));
        int status = 0;
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline && !exited) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (exited) {
            // The bot got as far as it goes: the next kills play a fresh game.
            ASSERT_TRUE(WIFEXITED(status)) << "the game crashed on its own";
            ++round;
            last = {};
            continue;
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ++kills;
        if (!std::filesystem::exists(data / "save.db")) continue;  // killed before its first frame

        {
            RawDb raw(data / "save.db");
            const std::string check = raw.One("PRAGMA integrity_check");
            EXPECT_EQ(check, "ok") << "kill " << kills;
            sound += check == "ok";
        }
        LogCapture log;
        Progress now;
        {
            auto store = KeyValueStore::Open(data);
            now = {store->GetInt("IdMissionCurrent"), 0, store->GetInt("LevelCurrent", 1),
                   store->GetFloat("ExpCurrent"), store->GetInt("CountPlayGame")};
            now.missionCount = store->GetInt("CountMission" + std::to_string(now.mission));
        }
        EXPECT_EQ(log.lines.size(), 0u) << "kill " << kills << ": " << log.All();
        const bool forward = now.NotBehind(last);
        EXPECT_TRUE(forward) << "kill " << kills << ": mission " << now.mission << " count "
                             << now.missionCount << " level " << now.level << " after mission "
                             << last.mission << " count " << last.missionCount << " level " << last.level;
        kept += forward;
        last = now;
    }
    RecordProperty("kills", kills);
    RecordProperty("sound", sound);
    RecordProperty("progressKept", kept);
    std::printf("kill loop: %d kills over %d rounds, %d stores sound, progress kept after %d\n", kills,
                round + 1, sound, kept);
}

}  // namespace
}  // namespace hm::test
