#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hm {

// The fixed text form of numbers kept in the saved state (moments use WallClock's ISO form). It
// never depends on the device's locale, so a change of language or region between runs loses nothing.
class InvariantText {
public:
    // Shortest text that reads back as the same double, with a '.' separator: "400", "12.7".
    static std::string FormatDouble(double value);
    // Reads what FormatDouble writes, and also a ',' decimal separator ("12,7"), as older saves
    // written under a comma locale have it. Null for anything else, and for infinities and NaN.
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace hm
