/*
 * Parses a colour text strictly: the length and digit checks come first, so stoul gets exactly six
 * hex digits and cannot throw.
 */
#include "game/core/data/ColorText.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hm {

std::optional<std::uint32_t> ParseColorText(std::string_view text) {
    if (text.size() != 7 || text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    return std::uint32_t(std::stoul(std::string(text.substr(1)), nullptr, 16));
}

}  // namespace hm
