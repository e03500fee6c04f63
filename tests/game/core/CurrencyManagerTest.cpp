/*
 * Checks the text and number helpers of CurrencyManager: short money text, two duration formats,
 * the step for a money reduction and the seconds since a saved moment. The formatting tests loop
 * over tables of input and expected result, so a new case is one more row. The Offline tests share
 * a fixture that captures log lines and shifts the wall clock; both settings are global, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "game/core/CurrencyManager.h"

using namespace hm;

namespace {

// Below 1000 the fraction is cut toward zero. From 1000 on the value is scaled to its suffix and
// rounded to one decimal, or to a whole number once it reaches 100: 12345 becomes 12.345 and gives
// 12,3K, while 123456 gives 123K. The decimal mark is a comma and a zero decimal is dropped.
TEST(CurrencyManagerTest, ConvertShortensMoney) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},         {999, "999"},     {999.9, "999"},    {-5.7, "-5"},     {1000, "1K"},
        {1050, "1K"},  // 10.5 is a tie and goes to the even 10
        {1250, "1,2K"},   {1350, "1,4K"},   {1500, "1,5K"},    {12345, "12,3K"}, {99960, "100K"},
        {100000, "100K"}, {123456, "123K"}, {999600, "1000K"},  // rounding never promotes the suffix
        {2000000, "2M"},  {2.5e9, "2,5B"},  {7e12, "7T"},      {1e15, "1aa"},    {3.4e18, "3,4ab"},
        {1e90, "1az"},    {1e92, "100az"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(CurrencyManager::Convert(input), expected) << input;
}

TEST(CurrencyManagerTest, BeyondTheLastSuffixTheNumberStandsAlone) {
    const std::string text = CurrencyManager::Convert(2e93);  // 2000 × 10^90, give or take the last bit
    EXPECT_EQ(text.substr(0, 4), "2000");
    EXPECT_EQ(text.find_first_of("abcdefghijklmnopqrstuvwxyzKMBT."), std::string::npos) << text;
}

// Index n stands for 10^(3(n+1)), so 0 is a thousand, 3 is 10^12 and 29 is 10^90.
TEST(CurrencyManagerTest, SuffixTable) {
    const auto& f = CurrencyManager::format();
    EXPECT_EQ(f[0], "K");
    EXPECT_EQ(f[3], "T");
    EXPECT_EQ(f[4], "aa");
    EXPECT_EQ(f[29], "az");
}

// A zero second unit is left out but its space stays, hence "1h ". Smaller units are cut, not
// rounded: 86399 loses its 59 seconds and stays 23h 59m.
TEST(CurrencyManagerTest, ConvertTimeKeepsTheTwoLargestUnits) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0s"},      {45, "45s"},       {59, "59s"},      {60, "1m "},     {120, "2m "},
        {125, "2m 5s"}, {3599, "59m 59s"}, {3600, "1h "},    {3660, "1h 1m"}, {86399, "23h 59m"},
        {86400, "1d "}, {90000, "1d 1h"},  {90061, "1d 1h"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(CurrencyManager::ConvertTime(seconds), expected) << seconds;
}

// Minutes and seconds are always shown, hours and days once they are reached. 90061 is 86400 +
// 3600 + 60 + 1, one of each unit.
TEST(CurrencyManagerTest, ConvertTime2IsAClock) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"},        {59, "00:59"},          {3599, "59:59"},        {3600, "01:00:00"},
        {86399, "23:59:59"}, {86400, "01:00:00:00"}, {90061, "01:01:01:01"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(CurrencyManager::ConvertTime2(seconds), expected) << seconds;
}

// A total of zero or less gives 0, and a reduction of zero or less still gives 1.
TEST(CurrencyManagerTest, ReduceMoneyStep) {
    struct Case {
        double reduce, total;
        float step;
    };
    const std::vector<Case> cases = {
        {5, 100, 1},
        {10, 100, 1},
        {50, 100, 5},
        {100, 1000, 5},
        {500, 1000, 50},
        {5000, 10000, 500},
        {20000, 50000, 5000},
        {5000, 100, 5},  // the step follows the total when it is
                         // smaller
        {5000, 0, 0},
        {5000, -3, 0},
        {0, 100, 1},
        {-5, 100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyManager::ReduceMoney(c.reduce, c.total), c.step) << c.reduce << " of " << c.total;
}

class OfflineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(previous);
        WallClock::SetOffsetSeconds(0);
    }
    // Seconds away as measured around the call, to tolerate the clock ticking over meanwhile.
    static void ExpectAway(const LocalDateTime& saved, int offset) {
        WallClock::SetOffsetSeconds(offset);
        const int64_t before = WallClock::Now() - saved;
        const int away = CurrencyManager::Offline(WallClock::FormatIso(saved));
        const int64_t after = WallClock::Now() - saved;
        EXPECT_GE(away, before);
        EXPECT_LE(away, after);
    }

    Log::Sink previous;
    std::vector<std::string> lines;
};

TEST_F(OfflineTest, EmptyTextMeansNeverSaved) {
    EXPECT_EQ(CurrencyManager::Offline(""), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(OfflineTest, SecondsSinceTheSavedMoment) {
    const LocalDateTime saved = WallClock::Now();
    ExpectAway(saved, 0);
    ExpectAway(saved, 3 * 3600 + 7);
}

// With the clock 600 seconds back the result is -600, or -599 if a second ticks over between the
// two readings. It is not clamped to zero, so callers must expect a negative number.
TEST_F(OfflineTest, ClockSetBackGivesANegativeResult) {
    const LocalDateTime saved = WallClock::Now();
    WallClock::SetOffsetSeconds(-600);
    const int away = CurrencyManager::Offline(WallClock::FormatIso(saved));
    EXPECT_LE(away, -599);
    EXPECT_GE(away, -600);
}

TEST_F(OfflineTest, UnreadableTextCountsAsNoTimeAndSaysSo) {
    EXPECT_EQ(CurrencyManager::Offline("23.12.2026 14:09"), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("23.12.2026 14:09"), std::string::npos);
}

}  // namespace
