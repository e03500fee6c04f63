#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace hm {

// The fixed text forms of numbers and moments kept in the saved state. They never depend on the
// device's locale, so a change of language or region between two runs loses nothing.
class InvariantText {
public:
    using Clock = std::chrono::system_clock;

    // Shortest text that reads back as the same double, with a '.' separator: "400", "12.7".
    static std::string FormatDouble(double value);
    // Reads what FormatDouble writes, and also a ',' decimal separator ("12,7"), as older saves
    // written under a comma locale have it. Null for anything else, and for infinities and NaN.
    static std::optional<double> ParseDouble(std::string_view text);

    // Local date and time to the second, ISO 8601: "2026-12-23T14:09:19".
    static std::string FormatLocalDateTime(Clock::time_point moment);
    // Reads FormatLocalDateTime's text (a blank in place of the 'T' and fractional seconds are
    // accepted as well). Null when the text is not a valid date and time.
    static std::optional<Clock::time_point> ParseLocalDateTime(std::string_view text);
};

}  // namespace hm
