#pragma once

#include <glm/vec4.hpp>

namespace hm {

class Font;
class Text;

// A font asset of one language as labels take it: the face family and, for the outlined variant,
// the rim drawn around every glyph. The rim's width is a fraction of the label's font size, so
// it scales with the label; a plain asset has none.
struct LanguageFont {
    Font* font = nullptr;  // null: the interface's default font
    float outlineRatio = 0.f;
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};

    // Gives the label this asset's font and rim.
    void ApplyTo(Text& text) const;
};

}  // namespace hm
