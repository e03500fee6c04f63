#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace hm {

class Font;

// The colours and effects of drawn glyphs, shared by labels and world labels.
struct TextLook {
    glm::vec4 color{1.f};
    float outlineWidth = 0.f;
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    glm::vec4 shadowColor{0.f};
    glm::vec2 shadowOffset{0.f, -4.f};
};

// A label: UTF-8 text with rich-text tags (<b>, <color=…>, <size=…>), laid out in its rectangle
// with alignment, wrapping and optional best fit, drawn from distance-field glyphs so it stays
// sharp at any size. The outline variant draws a rim of outlineColor around every glyph;
// emoji in the text show as colour icons.
class Text final : public Graphic {
public:
    std::string text;
    Font* font = nullptr;  // null: the default font
    float fontSize = 40.f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.f;
    bool bestFit = false;
    float minFontSize = 10.f;
    float outlineWidth = 0.f;  // canvas units; at most about an eighth of the font size
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    glm::vec4 shadowColor{0.f};
    glm::vec2 shadowOffset{0.f, -4.f};

    // Labels let touches through unless told otherwise: a notice over the farm must not stop the
    // joystick, and a button's label passes its touches to the button either way.
    Text() { raycastTarget = false; }

    // The layout for the current text, settings and rectangle (cached until one changes).
    const TextLayoutResult& layout();
    // Width and height of the text on one line per paragraph, for fitting boxes to text.
    glm::vec2 preferredSize();

    void Populate(UiMesh& mesh, const UiDrawContext& context) override;
    bool AppendLookKey(std::string& key) const override;

    // Appends the quads of laid-out text whose box has its bottom-left corner at boxMin; tint
    // multiplies every colour (a control's state, a world label's fade).
    static void AppendGlyphs(UiMesh& mesh, const TextLayoutResult& layout, glm::vec2 boxMin,
                             const TextLook& look, const glm::vec4& tint, const UiDrawContext& context);

private:
    glm::vec2 Box() const;
    TextLayoutSettings Settings(glm::vec2 box) const;
    const TextLayoutResult& LayoutIn(glm::vec2 box);

    std::string cachedText_;
    TextLayoutSettings cachedSettings_;
    TextLayoutResult cached_;
    bool cacheValid_ = false;
};

}  // namespace hm
