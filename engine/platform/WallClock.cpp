/*
 * Converts between epoch seconds, local calendar fields and text. Now takes the system or held
 * seconds, adds the shared offset and hands the sum to FromEpochSeconds, which clamps it and fills
 * the local fields. Parse goes the other way: one of two readers splits the text into fields, and
 * FromLocal checks them against the calendar and turns them into a moment, again through
 * FromEpochSeconds. The readers judge only the shape of the text, so nonexistent dates are caught
 * in FromLocal.
 */
#include "engine/platform/WallClock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace hm {

namespace {

std::atomic<int64_t> offsetSeconds{0};
std::atomic<bool> held{false};
std::atomic<int64_t> heldSeconds{0};

// 0001-01-02T00:00:00 and 9999-12-30T23:59:59 in UTC: a day inside the years 1..9999 at each end,
// so that no time zone takes the local date outside them.
constexpr int64_t kEarliest = -62135596800 + 86400;
constexpr int64_t kLatest = 253402300799 - 86400;

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be 1..12, since it indexes the table; FromLocal tests it before calling
// here.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// A small cursor over the text being parsed.
struct Reader {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos == text.size(); }
    // Reads minDigits..maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        // Stops at maxDigits and leaves further digits for the next call to trip over. The value
        // read is stored even on failure, so callers must go by the return value.
        int value = 0;
        int digits = 0;
        while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos++] - '0');
            ++digits;
        }
        out = value;
        return digits >= minDigits;
    }
    bool Char(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Letters of the text are raised to upper case before comparing, so the word itself must be
    // given in capitals. The position moves only on a full match, which lets ReadMonthFirst try
    // "AM" after "PM" has failed.
    bool Word(std::string_view word) {
        if (text.size() - pos < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[pos + i];
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            if (c != word[i]) return false;
        }
        pos += word.size();
        return true;
    }
};

struct Fields {
    int year, month, day, hour, minute, second;
};

// yyyy-MM-ddTHH:mm:ss
bool ReadIso(std::string_view text, Fields& f) {
    Reader r{text};
    return r.Number(4, 4, f.year) && r.Char('-') && r.Number(2, 2, f.month) && r.Char('-') &&
           r.Number(2, 2, f.day) && (r.Char('T') || r.Char(' ')) && r.Number(2, 2, f.hour) && r.Char(':') &&
           r.Number(2, 2, f.minute) && r.Char(':') && r.Number(2, 2, f.second) && r.AtEnd();
}

// M/d/yyyy h:mm:ss tt, or with a 24-hour clock and no AM/PM.
bool ReadMonthFirst(std::string_view text, Fields& f) {
    Reader r{text};
    if (!(r.Number(1, 2, f.month) && r.Char('/') && r.Number(1, 2, f.day) && r.Char('/') &&
          r.Number(4, 4, f.year) && r.Char(' ') && r.Number(1, 2, f.hour) && r.Char(':') &&
          r.Number(2, 2, f.minute) && r.Char(':') && r.Number(2, 2, f.second)))
        return false;
    // With no AM/PM the hour stays as read, and FromLocal checks its range.
    if (r.AtEnd()) return true;
    if (!r.Char(' ')) return false;
    const bool pm = r.Word("PM");
    if (!pm && !r.Word("AM")) return false;
    if (!r.AtEnd() || f.hour < 1 || f.hour > 12) return false;
    // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives 12
    // and 2 PM gives 14.
    f.hour = f.hour % 12 + (pm ? 12 : 0);
    return true;
}

}  // namespace

LocalDateTime WallClock::Now() {
    const auto now = std::chrono::system_clock::now();
    const int64_t seconds = held.load()
                                ? heldSeconds.load()
                                : std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    int64_t shifted = 0;
    // A sum can overflow only when both parts have the same sign, so the sign of the offset tells
    // which end was passed.
    if (__builtin_add_overflow(seconds, offsetSeconds.load(), &shifted))
        shifted = offsetSeconds.load() < 0 ? kEarliest : kLatest;
    return FromEpochSeconds(shifted);
}

void WallClock::SetOffsetSeconds(int64_t seconds) {
    offsetSeconds.store(seconds);
}
int64_t WallClock::OffsetSeconds() {
    return offsetSeconds.load();
}
void WallClock::Hold(std::optional<int64_t> epochSeconds) {
    heldSeconds.store(epochSeconds.value_or(0));
    held.store(epochSeconds.has_value());
}

LocalDateTime WallClock::FromEpochSeconds(int64_t epochSeconds) {
    // The clamped value is also the one stored in the result, so its seconds and its calendar
    // fields name the same moment.
    epochSeconds = std::clamp(epochSeconds, kEarliest, kLatest);
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalDateTime{epochSeconds, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                         tm.tm_hour,   tm.tm_min,         tm.tm_sec};
}

std::optional<LocalDateTime> WallClock::FromLocal(int year, int month, int day, int hour, int minute,
                                                  int second) {
    // The month is tested before the day because DaysInMonth relies on it. A leap second, written
    // as 60, is refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the time zone decide whether summer time applies
    // A local time skipped when summer time begins has no moment of its own; mktime picks a nearby
    // one. Rebuilding the fields from its result keeps them in step with the seconds, so they can
    // differ from the arguments.
    return FromEpochSeconds(static_cast<int64_t>(std::mktime(&tm)));
}

// The text carries no time zone, so reading it back under another zone gives a different moment.
std::string WallClock::FormatIso(const LocalDateTime& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", m.year, m.month, m.day, m.hour,
                  m.minute, m.second);
    return text;
}

std::string WallClock::FormatFileStamp(const LocalDateTime& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d", m.year, m.month, m.day, m.hour,
                  m.minute, m.second);
    return text;
}

std::optional<LocalDateTime> WallClock::Parse(std::string_view text, std::string* error) {
    Fields f{};
    // A failed ReadIso may leave some fields filled, which does no harm: ReadMonthFirst overwrites
    // all six before it can succeed.
    if (!ReadIso(text, f) && !ReadMonthFirst(text, f)) {
        if (error)
            *error = "not a date and time: '" + std::string(text) +
                     "' (expected 2026-12-23T14:09:19 or 12/23/2026 2:09:19 PM)";
        return std::nullopt;
    }
    auto moment = FromLocal(f.year, f.month, f.day, f.hour, f.minute, f.second);
    // Text such as 2026-02-30T10:00:00 has the right shape and gets this far, but FromLocal
    // refuses the day.
    if (!moment && error) *error = "no such date and time: '" + std::string(text) + "'";
    return moment;
}

}  // namespace hm
