/*
 * Checks the wall clock's shiftable "now", its conversion between epoch seconds and local fields,
 * and its text formats in both directions. The cases depend on two pieces of process-wide state,
 * the TZ variable and the clock's offset, so the fixture sets a known zone before each case and
 * puts both back afterwards. Most expected values are fixed epoch seconds with their known local
 * text. Only the cases that call Now() depend on the real clock.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace hm::test {
namespace {

// Runs each case in a fixed time zone and restores the machine's own afterwards. The POSIX rule
// string needs no time zone database: US Eastern, summer time from the second Sunday of March.
class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer getenv returned.
        // The optional keeps "TZ was not set" apart from "TZ was set to an empty value", which
        // TearDown must restore differently.
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        UseZone("UTC0");
    }
    void TearDown() override {
        // The offset is static and outlives the fixture, so without this reset a shifted clock
        // would leak into later tests.
        WallClock::SetOffsetSeconds(0);
        if (savedTz) {
            setenv("TZ", savedTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        // localtime_r is not required to look at TZ again by itself, so a changed variable takes
        // effect reliably only after tzset.
        tzset();
    }

    std::optional<std::string> savedTz;
};

// POSIX offsets count hours west of Greenwich, so EST5 means UTC-5, and the ICT-7 used below means
// UTC+7. M11.1.0 ends summer time on the first Sunday of November.
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";

TEST_F(WallClockTest, OffsetShiftsNow) {
    const LocalDateTime before = WallClock::Now();
    WallClock::SetOffsetSeconds(3 * 86400 + 5);
    const LocalDateTime shifted = WallClock::Now();
    // A new offset replaces the old one and does not add to it: the result must lie 3600 s before
    // the first reading, not 259205 - 3600 s after it.
    WallClock::SetOffsetSeconds(-3600);
    const LocalDateTime back = WallClock::Now();
    // One second of slack for the real clock ticking between the reads.
    EXPECT_GE(shifted - before, 3 * 86400 + 5);
    EXPECT_LE(shifted - before, 3 * 86400 + 6);
    EXPECT_GE(back - before, -3600);
    EXPECT_LE(back - before, -3599);
    EXPECT_EQ(WallClock::OffsetSeconds(), -3600);
}

TEST_F(WallClockTest, NowFieldsAreTheLocalTimeOfItsEpochSeconds) {
    UseZone(kEastern);
    const LocalDateTime now = WallClock::Now();
    const LocalDateTime again = WallClock::FromEpochSeconds(now.epochSeconds);
    EXPECT_EQ(WallClock::FormatIso(now), WallClock::FormatIso(again));
    // localtime_r serves as an independent check, as the comparison above would also pass if both
    // clock calls made the same mistake. tm_year counts from 1900.
    const std::time_t t = static_cast<std::time_t>(now.epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_EQ(now.year, tm.tm_year + 1900);
    EXPECT_EQ(now.hour, tm.tm_hour);
}

TEST_F(WallClockTest, FormatsLocalTime) {
    const LocalDateTime moment = WallClock::FromEpochSeconds(1798034959);
    EXPECT_EQ(WallClock::FormatIso(moment), "2026-12-23T14:09:19");
    // The file stamp has hyphens where the ISO text has colons, since some file systems do not
    // allow colons in names.
    EXPECT_EQ(WallClock::FormatFileStamp(moment), "2026-12-23T14-09-19");
    UseZone(kEastern);
    EXPECT_EQ(WallClock::FormatIso(WallClock::FromEpochSeconds(1798034959)), "2026-12-23T09:09:19");
    // 946684799 is the last second of 1999 in UTC. Five hours earlier gives 18:59:59 on the same
    // day.
    EXPECT_EQ(WallClock::FormatIso(WallClock::FromEpochSeconds(946684799)), "1999-12-31T18:59:59");
}

TEST_F(WallClockTest, IsoTextRoundTripsInEveryZone) {
    // The moments cover edges of the calendar: 0 is still 1969 in Eastern time, and 1835481599 is
    // 23:59:59 UTC on the leap day 2028-02-29. 1772953200 is 07:00 UTC on 2026-03-08, which
    // Eastern clocks show as 03:00 because 02:00 was skipped. None falls in the repeated hour of
    // autumn, where one local text stands for two moments and could not round-trip.
    const int64_t moments[] = {0, 946684799, 1798034959, 1835481599,
                               1772953200 /* just after the spring gap */};
    for (const char* zone : {"UTC0", kEastern, "ICT-7"}) {
        UseZone(zone);
        for (int64_t t : moments) {
            const std::string text = WallClock::FormatIso(WallClock::FromEpochSeconds(t));
            const auto back = WallClock::Parse(text);
            // ASSERT leaves the test here, so the empty optional is not dereferenced below.
            ASSERT_TRUE(back) << zone << " " << text;
            EXPECT_EQ(back->epochSeconds, t) << zone << " " << text;
            EXPECT_EQ(WallClock::FormatIso(*back), text);
        }
    }
}

// One input with its expected reading, given as ISO text so that a single comparison covers all
// the date and time fields.
struct ParseCase {
    const char* text;
    const char* iso;  // null: must fail
};

TEST_F(WallClockTest, ParsesIsoAndMonthFirstText) {
    // The accepted rows show how the forms differ. Month-first text may have a one-digit month,
    // day or hour, but needs two-digit minutes and a four-digit year, and without AM or PM its
    // hour is read on the 24-hour clock. 12 AM becomes hour 0 and 12 PM stays 12, so 0 AM and 13
    // PM are refused. ISO text must match in full, with no zone suffix, fraction or leading space.
    // Dates are checked against the real calendar: February 29 passes in 2028 and fails in 2026.
    const ParseCase cases[] = {
        {"2026-12-23T14:09:19", "2026-12-23T14:09:19"},
        {"2026-12-23 14:09:19", "2026-12-23T14:09:19"},
        {"12/23/2026 2:09:19 PM", "2026-12-23T14:09:19"},
        {"12/23/2026 02:09:19 pm", "2026-12-23T14:09:19"},
        {"12/23/2026 12:00:00 AM", "2026-12-23T00:00:00"},
        {"12/23/2026 12:30:00 PM", "2026-12-23T12:30:00"},
        {"1/2/2027 9:05:07 AM", "2027-01-02T09:05:07"},
        {"01/02/2027 14:09:19", "2027-01-02T14:09:19"},
        {"2/29/2028 11:59:59 PM", "2028-02-29T23:59:59"},
        {"", nullptr},
        {"garbage", nullptr},
        {"2026-12-23", nullptr},
        {"2026-12-23T14:09", nullptr},
        {"2026-12-23T14:09:19Z", nullptr},
        {"2026-12-23T14:09:19.5", nullptr},
        {" 2026-12-23T14:09:19", nullptr},
        {"2026-13-01T00:00:00", nullptr},
        {"2026-02-29T00:00:00", nullptr},
        {"2026-04-31T00:00:00", nullptr},
        {"2026-12-23T24:00:00", nullptr},
        {"2026-12-23T23:60:00", nullptr},
        {"2026-12-23T23:59:60", nullptr},
        {"23/12/2026 14:09:19", nullptr},
        {"12/23/2026 13:00:00 PM", nullptr},
        {"12/23/2026 0:10:00 AM", nullptr},
        {"12/23/2026 2:09:19 P", nullptr},
        {"12/23/26 2:09:19 PM", nullptr},
        {"12/23/2026 2:9:19 PM", nullptr},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message from one row cannot satisfy the check of the
        // next.
        std::string error;
        const auto moment = WallClock::Parse(c.text, &error);
        if (c.iso) {
            ASSERT_TRUE(moment) << "'" << c.text << "': " << error;
            EXPECT_EQ(WallClock::FormatIso(*moment), c.iso) << c.text;
        } else {
            EXPECT_FALSE(moment) << "'" << c.text << "' read as " << WallClock::FormatIso(*moment);
            // The message must quote the rejected text, so a log line shows which input was bad.
            EXPECT_NE(error.find("'" + std::string(c.text) + "'"), std::string::npos) << error;
        }
    }
}

TEST_F(WallClockTest, DifferenceCountsRealSecondsAcrossSummerTime) {
    UseZone(kEastern);
    // Clocks go forward one hour on 2026-03-08, so that calendar day has 23 hours.
    const auto before = WallClock::Parse("2026-03-08T00:00:00");
    const auto after = WallClock::Parse("2026-03-09T12:00:00");
    ASSERT_TRUE(before && after);
    // Midnight to midnight is 23 real hours on that day, plus 12 up to noon, which makes 35.
    // Subtracting the local fields would give 36.
    EXPECT_EQ(*after - *before, 35 * 3600);
    EXPECT_EQ(*before - *after, -35 * 3600);
    const auto nextDay = WallClock::Parse("12/24/2026 2:09:19 PM");
    const auto day = WallClock::Parse("2026-12-23T14:09:19");
    ASSERT_TRUE(day && nextDay);
    // The two moments come from different text forms, and no clock change lies between them, so
    // the day has its full 86400 s.
    EXPECT_EQ(*nextDay - *day, 86400);
}

}  // namespace
}  // namespace hm::test
