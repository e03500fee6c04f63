#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hm {

// A moment of wall time: seconds since the Unix epoch and the same moment as a local date and time
// in the device's time zone. WallClock makes moments only within the years 1 to 9999, the ones
// the saved form can write and read back.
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
    // Seconds from other to this moment (negative when this one is earlier), held at the ends of
    // int64_t's range for moments made by hand beyond WallClock's.
    int64_t operator-(const LocalDateTime& other) const {
        int64_t difference = 0;
        if (!__builtin_sub_overflow(epochSeconds, other.epochSeconds, &difference)) return difference;
        return other.epochSeconds < 0 ? INT64_MAX : INT64_MIN;
    }
    bool operator==(const LocalDateTime& other) const { return epochSeconds == other.epochSeconds; }
};

// The one reader of the system's wall clock. Tests and the --clock-offset option shift it, so
// offline progress and daily rewards can be played forward without touching the machine's clock.
class WallClock {
public:
    // The largest shift the command line accepts: a century either way.
    static constexpr int64_t kMaxOffsetSeconds = int64_t(100) * 36525 * 864;

    // The current moment, shifted by the offset, to the second; held within the years 1..9999
    // whatever the offset or the system clock say.
    static LocalDateTime Now();
    static void SetOffsetSeconds(int64_t seconds);
    static int64_t OffsetSeconds();
    // Holds the unshifted clock at a moment (seconds since the epoch), so that a test's saved moments
    // and its catch-ups cannot fall on either side of a second's tick; null follows the system again.
    static void Hold(std::optional<int64_t> epochSeconds);

    // The local date and time of a moment; a moment outside the years 1..9999 is taken as the
    // nearest one inside them.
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
