#include "game/deco/DecoText.h"

#include <charconv>
#include <cmath>

namespace hm::DecoHouse::DecoText {

std::string Decimal(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string ThreeDecimals(float value) {
    // nearbyint rounds half to even in the default rounding mode.
    return Decimal(float(std::nearbyint(double(value) * 1000.0) / 1000.0));
}

}  // namespace hm::DecoHouse::DecoText
