#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hm {

// A moment of wall time: seconds since the Unix epoch and the same moment as a local date and time
// in the device's time zone.
struct LocalDateTime {
    int64_t epochSeconds = 0;
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;

    std::chrono::system_clock::time_point TimePoint() const {
        return std::chrono::system_clock::time_point(std::chrono::seconds(epochSeconds));
    }
    // Seconds from other to this moment (negative when this one is earlier).
    int64_t operator-(const LocalDateTime& other) const { return epochSeconds - other.epochSeconds; }
    bool operator==(const LocalDateTime& other) const { return epochSeconds == other.epochSeconds; }
};

// The one reader of the system's wall clock. Tests and the --clock-offset option shift it, so
// offline progress and daily rewards can be played forward without touching the machine's clock.
class WallClock {
public:
    // The current moment, shifted by the offset, to the second.
    static LocalDateTime Now();
    static void SetOffsetSeconds(int64_t seconds);
    static int64_t OffsetSeconds();

    // The local date and time of a moment.
    static LocalDateTime FromEpochSeconds(int64_t epochSeconds);
    // The moment of a local date and time; null when the fields do not name a real date and time.
    static std::optional<LocalDateTime> FromLocal(int year, int month, int day, int hour, int minute,
                                                  int second);

    // "2026-12-23T14:09:19".
    static std::string FormatIso(const LocalDateTime& moment);
    // "2026-12-23T14-09-19", for file names.
    static std::string FormatFileStamp(const LocalDateTime& moment);
    // Reads FormatIso's text (a blank in place of the 'T' as well) and the month-first form older
    // saves hold, "12/23/2026 2:09:19 PM" or "12/23/2026 14:09:19". On failure, null, and *error (when
    // given) says why, quoting the text.
    static std::optional<LocalDateTime> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace hm
