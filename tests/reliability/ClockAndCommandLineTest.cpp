// Clock offsets and odd command lines: every moment the clock gives reads back, and the game's
// executable refuses what it cannot honour with exit 2 and a line naming the option.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

TEST(ClockOffsetTest, EveryOffsetGivesAMomentThatReadsBack) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // Ordinary offsets, the allowed limits and the ends of int64_t all take the same path. Adding
    // kMax plainly to the present would overflow, so the year checks below hold only if the clock
    // limits what it applies.
    for (int64_t offset : {int64_t(0), int64_t(3600), int64_t(-86400), WallClock::kMaxOffsetSeconds,
                           -WallClock::kMaxOffsetSeconds, int64_t(300000000000), int64_t(-300000000000), kMax,
                           kMin, kMax - 1, kMin + 1}) {
        SCOPED_TRACE(offset);
        WallClock::SetOffsetSeconds(offset);
        const LocalDateTime now = WallClock::Now();
        const std::string text = WallClock::FormatIso(now);
        const auto back = WallClock::Parse(text);
        // Stops here on a refused text, because the next lines dereference back.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->epochSeconds, now.epochSeconds) << text;
        EXPECT_GE(now.year, 1);
        EXPECT_LE(now.year, 9999);
        // Differences between any two moments stay finite numbers of seconds.
        EXPECT_EQ(now - *back, 0);
        // Plainly subtracting kMin from a moment after 1970 would overflow int64_t and could come
        // out negative, so the sign is what counts here.
        EXPECT_GE(now - WallClock::FromEpochSeconds(kMin), 0);
        EXPECT_LE(now - WallClock::FromEpochSeconds(kMax), 0);
    }
    // The offset is static state, so it is put back for tests that run later in this process.
    WallClock::SetOffsetSeconds(0);
    const LocalDateTime far{kMax};
    const LocalDateTime near{kMin};
    // The true difference is 2^64 - 1, which int64_t cannot hold. Subtraction has to stop at kMax
    // one way and kMin the other instead of wrapping to -1.
    EXPECT_EQ(far - near, kMax);
    EXPECT_EQ(near - far, kMin);
}

struct CommandLine {
    const char* name;
    std::string args;
    int exitCode;
    // An empty fragment is found in whatever was printed, so a row with "" checks the exit code
    // alone.
    std::string says;  // a fragment of what it prints
};

void PrintTo(const CommandLine& c, std::ostream* os) {
    *os << c.name;
}

class OddCommandLineTest : public ::testing::TestWithParam<CommandLine> {
protected:
    TempDir dir;
};

TEST_P(OddCommandLineTest, ExitsWithItsCodeAndSaysWhy) {
    const CommandLine& c = GetParam();
    const std::string out = (dir.path / "out.txt").string();
    // The paths are quoted for the shell but args is not, so "--clock-offset 1.5" arrives as two
    // arguments. 2>&1 follows the file redirect so that both streams land in out.
    const std::string command = std::string(HM_GAME_EXE) + " --headless --data-dir '" +
                                (dir.path / "data").string() + "' " + c.args + " > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    std::ostringstream printed;
    printed << std::ifstream(out).rdbuf();
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << printed.str();
    EXPECT_NE(printed.str().find(c.says), std::string::npos) << printed.str();
}

// 300000000000 seconds is about 9500 years, 9223372036854775808 is one more than int64_t holds,
// and 3155760000 is 100 years of 365.25 days. The names become test names, so they must be unique
// and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Lines, OddCommandLineTest,
    ::testing::Values(
        CommandLine{"OffsetOfThousandsOfYears", "--clock-offset 300000000000", 2, "beyond a century"},
        CommandLine{"OffsetFarBack", "--clock-offset -300000000000", 2, "beyond a century"},
        CommandLine{"OffsetBeyond64Bits", "--clock-offset 9223372036854775808", 2, "--clock-offset"},
        CommandLine{"OffsetOfAFraction", "--clock-offset 1.5", 2, "--clock-offset"},
        CommandLine{"OffsetMissing", "--clock-offset", 2, "--clock-offset"},
        CommandLine{"UnknownOption", "--sow-everything", 2, "--sow-everything"},
        CommandLine{"LanguageUnknown", "--lang fr", 2, "--lang"},
        CommandLine{"BotUnknown", "--bot harvest", 2, "--bot"},
        // A century ahead is allowed and plays on.
        CommandLine{"OffsetOfACentury", "--clock-offset 3155760000 --frames 3", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A run a century ahead writes a moment the next run reads back.
TEST(ClockOffsetTest, ARunACenturyAheadSavesAMomentThatReadsBack) {
    TempDir dir;
    const std::string command = std::string(HM_GAME_EXE) +
                                " --headless --frames 200 --clock-offset 3155760000 " + "--data-dir '" +
                                dir.path.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto store = KeyValueStore::Open(dir.path);
    // Here the moment has passed from one process to another through the store on disk, not just
    // through memory.
    const std::string exit = store->GetString("TimeExit");
    ASSERT_TRUE(WallClock::Parse(exit)) << exit;
}

}  // namespace
}  // namespace hm::test
