#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace hm {

// Farm objects carry no id of their own: each keeps its saved values under keys made of a prefix
// and its place on the ground, "statusField" at (12.5, 0, -3) giving "statusField12.5-3".
class PositionKey {
public:
    // The prefix, then the x and the z coordinate in FloatText form, with nothing between them.
    // The height plays no part.
    static std::string Make(std::string_view prefix, const glm::vec3& position);

    // A coordinate as the farm's keys have always written it: rounded to 7 significant digits
    // (halves away from zero), no trailing zeros, fixed notation for powers of ten from -4 to 6
    // and otherwise a mantissa with E, a sign and at least two exponent digits ("1E-05",
    // "1.234568E+07"). Always '.' as the separator, whatever the locale, so the keys of a save
    // never change with the device's language or region.
    static std::string FloatText(float value);
};

}  // namespace hm
