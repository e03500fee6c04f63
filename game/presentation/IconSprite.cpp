/*
 * Parses a hex code point strictly and wraps it as an icon sprite.
 */
#include "game/presentation/IconSprite.h"

#include <charconv>
#include <cstdint>

namespace hm {

std::optional<Sprite> IconSprite(std::string_view hexCode) {
    uint32_t codePoint = 0;
    const char* end = hexCode.data() + hexCode.size();
    const auto [stop, error] = std::from_chars(hexCode.data(), end, codePoint, 16);
    // Parsing stops at the first character that is not hex, so stop != end rejects a text such as
    // "1F33EZ".
    if (hexCode.empty() || error != std::errc() || stop != end || codePoint == 0 || codePoint > 0x10FFFF)
        return std::nullopt;
    return Sprite::Icon(char32_t(codePoint));
}

}  // namespace hm
