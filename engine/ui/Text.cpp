/*
 * Lays out a label's text and turns the placed glyphs into quads. Populate and layout() both go
 * through LayoutIn, which redoes the layout only when the text, the settings or the box differ
 * from the cached ones. AppendGlyphs then adds the label's colour, outline and shadow, none of
 * which are part of the layout, so changing them does not rebuild it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/FontFace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKey.h"
#include "engine/ui/UiMesh.h"

namespace hm {

TextLayoutSettings Text::Settings(glm::vec2 box) const {
    TextLayoutSettings s;
    s.font = font;
    s.fontSize = fontSize;
    // White leaves untagged glyphs neutral; AppendGlyphs multiplies in the label's own colour
    // later.
    s.color = {1.f, 1.f, 1.f, 1.f};
    s.bold = bold;
    s.richText = richText;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = minFontSize;
    s.box = box;
    return s;
}

glm::vec2 Text::Box() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().size() : glm::vec2(0.f);
}

const TextLayoutResult& Text::layout() {
    return LayoutIn(Box());
}

const TextLayoutResult& Text::LayoutIn(glm::vec2 box) {
    const TextLayoutSettings s = Settings(box);
    if (!cacheValid_ || s != cachedSettings_ || text != cachedText_) {
        cached_ = TextLayout::Layout(text, s);
        cachedSettings_ = s;
        cachedText_ = text;
        cacheValid_ = true;
    }
    return cached_;
}

glm::vec2 Text::preferredSize() {
    // Not cached: each call lays the text out again.
    return TextLayout::PreferredSize(text, Settings(Box()));
}

void Text::Populate(UiMesh& mesh, const UiDrawContext& ctx) {
    if (text.empty()) return;
    const TextLook look{color, outlineWidth, outlineColor, shadowColor, shadowOffset};
    AppendGlyphs(mesh, LayoutIn(ctx.rect.size()), ctx.rect.min, look, tint(), ctx);
}

bool Text::AppendLookKey(std::string& key) const {
    ui_key::PutText(key, text);
    ui_key::Put(key, font);
    // Widened to one type, these settings go into the key in one call.
    const uint32_t kinds[] = {uint32_t(bold), uint32_t(alignment), uint32_t(wrap), uint32_t(richText),
                              uint32_t(bestFit)};
    const float sizes[] = {fontSize, lineSpacing, minFontSize, outlineWidth};
    ui_key::Put(key, kinds);
    ui_key::Put(key, sizes);
    ui_key::Put(key, outlineColor);
    ui_key::Put(key, shadowColor);
    ui_key::Put(key, shadowOffset);
    return true;
}

void Text::AppendGlyphs(UiMesh& mesh, const TextLayoutResult& l, glm::vec2 boxMin, const TextLook& look,
                        const glm::vec4& tint, const UiDrawContext& ctx) {
    auto draw = [&](glm::vec4 c) {
        c *= tint;
        c.a *= ctx.alpha;
        return c;
    };
    // Tag colours replace the label's hue but keep its opacity; icons keep their own colours.
    auto glyphColor = [&](const PlacedGlyph& g) {
        return draw(g.icon ? glm::vec4(1.f, 1.f, 1.f, look.color.a) : g.color * look.color);
    };
    const bool shadow = look.shadowColor.a > 0.f;
    // All shadows are drawn in pass 0, before any glyph, so a shadow never covers the neighbouring
    // letter. Without a visible shadow the loop starts at pass 1.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        for (const PlacedGlyph& g : l.glyphs) {
            UiQuad q;
            q.shape = Rect{boxMin + g.min, boxMin + g.max};
            q.geometry = q.shape;
            q.uv = g.uv;
            q.color = glyphColor(g);
            if (g.icon) {
                // Icons cast no shadow.
                if (pass == 0) continue;
                q.mode = UiDrawMode::Icon;
                mesh.AddQuad(ctx.localToScreen, ctx.clip, q);
                continue;
            }
            // Canvas units per pixel of the rasterised distance field at this glyph's size.
            const float texel = g.fontSize / float(FontFace::kRasterSize);
            q.mode = UiDrawMode::Distance;
            q.texelSize = texel;
            // The field holds no distances beyond kSpread pixels, so the rim stops one pixel short
            // of that.
            q.outline = std::clamp(look.outlineWidth, 0.f, float(FontFace::kSpread - 1) * texel);
            q.outlineColor = draw(look.outlineColor);
            if (pass == 0) {
                q.shape = Rect{q.shape.min + look.shadowOffset, q.shape.max + look.shadowOffset};
                q.geometry = q.shape;
                q.color = draw(look.shadowColor);
                // The outline width stays set and takes the shadow's colour, so the shadow has the
                // shape of the outlined glyph.
                q.outlineColor = q.color;
                q.softness = texel * 1.5f;
            }
            mesh.AddQuad(ctx.localToScreen, ctx.clip, q);
        }
    }
}

}  // namespace hm
