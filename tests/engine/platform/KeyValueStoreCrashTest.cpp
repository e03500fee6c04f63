/*
 * Kills a process while it writes the store and checks that committed frames survive whole. In
 * each round the test forks a child that runs RunWriter, follows its frame numbers through a pipe,
 * sends SIGKILL, then reopens the store and compares it with the last report. The directory is
 * kept between rounds, so later rounds go on from the data earlier ones left.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "tests/engine/platform/RawDb.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

// The killed process: frame i writes "k<i>" = i, "frame" = i and some bulk, commits, then reports
// i through the pipe. Every 40th frame also syncs, so some kills land inside a checkpoint.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int reportFd) {
    auto store = KeyValueStore::Open(dir);
    // _exit skips the exit handlers and buffered output the child inherited from the test process.
    // The parent notices such an exit because the child did not die from a signal.
    if (!store->persistent()) _exit(2);
    const std::string bulk(600, 'x');
    // Goes on after the last stored frame; an empty store gives -1 + 1 = 0.
    for (int32_t i = store->GetInt("frame", -1) + 1;; ++i) {
        store->SetInt("k" + std::to_string(i), i);
        store->SetInt("frame", i);
        for (int j = 0; j < 8; ++j) store->SetString("bulk" + std::to_string(j), bulk + std::to_string(i));
        store->CommitFrame();
        if (i % 40 == 0) store->Save();
        // Reporting comes after the commit, so a reported frame must be found on disk.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
    }
}

// A pipe read may return fewer bytes than asked, so it loops until the whole number is in. End of
// pipe or an error gives false.
bool ReadReport(int fd, int32_t& frame) {
    char* out = reinterpret_cast<char*>(&frame);
    size_t got = 0;
    while (got < sizeof frame) {
        const ssize_t n = read(fd, out + got, sizeof frame - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(KeyValueStoreCrashTest, KilledWriterLosesOnlyTheFrameInProgress) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TempDir dir;
    const auto file = dir.path / "save.db";

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(dir.path, fds[1]);
        }
        // Without this the parent would itself hold the write end open, and the reading loop after
        // the kill would wait forever and never see the end of the pipe.
        close(fds[1]);

        // Let it run a random number of frames, then a random fraction of a few more.
        const int frames = std::uniform_int_distribution<int>(1, 150)(random);
        int32_t lastReported = -1;
        int32_t report = 0;
        for (int i = 0; i < frames && ReadReport(fds[0], report); ++i) {
            ASSERT_GT(report, lastReported);
            lastReported = report;
        }
        // Up to 3 ms, so that the kill can land at any point of a frame.
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited with " << status;
        while (ReadReport(fds[0], report)) lastReported = report;
        close(fds[0]);
        ASSERT_GE(lastReported, 0);

        EXPECT_EQ(RawDb(file).One("PRAGMA integrity_check"), "ok");
        LogCapture log;
        auto store = KeyValueStore::Open(dir.path);
        ASSERT_TRUE(store->persistent()) << log.All();
        const int32_t frame = store->GetInt("frame", -1);
        // It may be greater: killed after committing frame 57 but before reporting it, the writer
        // leaves 56 as the last report.
        EXPECT_GE(frame, lastReported);
        for (int32_t i = 0; i <= frame; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i);
        // No key of the next frame may exist, and the bulk values must carry this frame's number,
        // or a frame was saved in part.
        EXPECT_FALSE(store->HasKey("k" + std::to_string(frame + 1)));
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(store->GetString("bulk" + std::to_string(j)),
                      std::string(600, 'x') + std::to_string(frame));
        EXPECT_EQ(log.lines.size(), 0u) << log.All();
    }
}

}  // namespace
}  // namespace hm::test
