#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace hm {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutSettings {
    Font* font = nullptr;  // null: the default font
    float fontSize = 36.f;
    glm::vec4 color{1.f};
    bool bold = false;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.f;
    // Shrinks the text (down to minSize) until it fits the box; fontSize is the largest size.
    bool bestFit = false;
    float minSize = 10.f;
    glm::vec2 box{0.f};  // width and height of the label's rectangle

    bool operator==(const TextLayoutSettings&) const = default;
};

// One placed character: a distance-field glyph or an inline colour icon. Coordinates are in the
// label's local units with the origin at the bottom-left corner of its box, y up.
struct PlacedGlyph {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec4 uv{0.f};
    glm::vec4 color{1.f};
    float fontSize = 0.f;
    bool icon = false;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.f};   // extent of the text block (widest line, total height)
    float fontSize = 0.f;  // the size used, after best fit
    int lineCount = 0;
    // Characters neither the font nor the emoji set can show.
    int missingCount = 0;
};

namespace TextLayout {

TextLayoutResult Layout(std::string_view text, const TextLayoutSettings& settings);
// Width and height the text takes without wrapping (for layout groups and fitters).
glm::vec2 PreferredSize(std::string_view text, const TextLayoutSettings& settings);

}  // namespace TextLayout
}  // namespace hm
