#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace hm {

// A colour written "#RRGGBB", as the tables and the scene files write them: 0xRRGGBB, or none
// for any other text.
std::optional<std::uint32_t> ParseColorText(std::string_view text);

// 0xRRGGBB as a colour to draw with.
inline glm::vec4 Rgb(std::uint32_t rgb, float alpha = 1.f) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f,
            alpha};
}

}  // namespace hm
