/*
 * Turns an image's settings into quads for the interface mesh. Populate fits the rectangle, cuts
 * it by a linear fill and builds a base quad; a copy of that becomes the shadow, and the sprite's
 * kind then decides how the base quad itself is drawn. The shadow is added first so that it lies
 * beneath the image.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cstdint>
#include <numbers>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSet.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiKey.h"
#include "engine/ui/UiMesh.h"

namespace hm {
namespace {

// Angles are in radians and grow counter-clockwise from the right with y up, which is why Populate
// gives clockwise fills a direction of -1.
float StartAngle(FillOrigin origin) {
    const float pi = std::numbers::pi_v<float>;
    switch (origin) {
        case FillOrigin::Right:
            return 0.f;
        case FillOrigin::Top:
            return pi * 0.5f;
        case FillOrigin::Left:
            return pi;
        case FillOrigin::Bottom:
            break;
    }
    return -pi * 0.5f;
}

// The part of a rectangle a linear fill keeps.
Rect LinearFill(Rect r, FillMethod method, FillOrigin origin, float amount) {
    // With x from 0 to 200 and an amount of 0.25, Right keeps 150 to 200 and any other origin
    // keeps 0 to 50. Likewise a vertical fill starts at the bottom unless the origin is Top.
    if (method == FillMethod::Horizontal) {
        const float w = r.width() * amount;
        if (origin == FillOrigin::Right)
            r.min.x = r.max.x - w;
        else
            r.max.x = r.min.x + w;
    } else if (method == FillMethod::Vertical) {
        const float h = r.height() * amount;
        if (origin == FillOrigin::Top)
            r.min.y = r.max.y - h;
        else
            r.max.y = r.min.y + h;
    }
    return r;
}

}  // namespace

void Image::SetNativeSize() {
    if (RectTransform* rt = rectTransform()) {
        rt->SetSizeWithCurrentAnchors(0, sprite.NativeSize().x);
        rt->SetSizeWithCurrentAnchors(1, sprite.NativeSize().y);
    }
}

void Image::Populate(UiMesh& mesh, const UiDrawContext& ctx) {
    Rect r = ctx.rect;
    if (preserveAspect && !sprite.empty()) {
        const glm::vec2 native = sprite.NativeSize();
        // The smaller ratio fits both sides: a 100 by 50 sprite in a 200 by 200 rectangle is
        // scaled by 2 to 200 by 100, then centred.
        const float s = std::min(r.width() / native.x, r.height() / native.y);
        const glm::vec2 size = native * s;
        r = Rect::FromPositionSize(r.center() - size * 0.5f, size);
    }
    if (r.Empty()) return;

    const float amount = std::clamp(fillAmount, 0.f, 1.f);
    // An empty fill draws nothing at all, not even the shadow; with FillMethod::None the amount is
    // ignored.
    if (fillMethod != FillMethod::None && amount <= 0.f) return;
    const bool radial = fillMethod == FillMethod::Radial360;
    const Rect drawn = radial ? r : LinearFill(r, fillMethod, fillOrigin, amount);
    if (drawn.Empty()) return;

    UiQuad q;
    // The shape stays the whole rectangle while the geometry is the part a linear fill keeps, so
    // the corner radius is limited by the full bar and not by its filled length.
    q.shape = r;
    q.geometry = drawn;
    q.color = DrawColor(color, ctx);
    q.outlineColor = DrawColor(outlineColor, ctx);
    q.outline = outlineWidth;
    if (radial && amount < 1.f) {
        q.radialAmount = amount;
        q.radialStart = StartAngle(fillOrigin);
        q.radialDirection = fillClockwise ? -1.f : 1.f;
    }

    // Half the shorter side is the largest radius that fits: a 100 by 40 panel with a cornerRadius
    // of 30 gets 20.
    const float halfMin = 0.5f * std::min(r.width(), r.height());
    const SpriteShape shape = sprite.shape();
    q.radius = shape == SpriteShape::Circle || shape == SpriteShape::Ring ? halfMin
                                                                          : std::min(cornerRadius, halfMin);

    // The copy is taken before the draw mode is chosen and keeps the radius and radial fill of the
    // base quad.
    if (shadowColor.a > 0.f && !sprite.isIcon()) {
        UiQuad s = q;
        s.mode = UiDrawMode::Shadow;
        s.shape = Rect{r.min + shadowOffset, r.max + shadowOffset};
        // The geometry grows by the softness on each side to hold the blur: y from 0 to 40 with an
        // offset of -10 and a softness of 18 becomes -28 to 48.
        s.geometry =
            Rect{drawn.min + shadowOffset - shadowSoftness, drawn.max + shadowOffset + shadowSoftness};
        s.softness = shadowSoftness;
        s.color = DrawColor(shadowColor, ctx);
        s.outline = 0.f;
        mesh.AddQuad(ctx.localToScreen, ctx.clip, s);
    }

    UiAssets& assets = UiAssets::Get();
    if (sprite.isIcon()) {
        const Icon* icon = assets.FindIcon(sprite.codePoint());
        if (!icon) return;
        q.mode = UiDrawMode::Icon;
        q.uv = icon->uv;
        q.outline = 0.f;
    } else if (sprite.isShape() && shape != SpriteShape::Circle && shape != SpriteShape::Ring) {
        q.mode = UiDrawMode::Distance;
        q.uv = assets.shapes().Uv(shape);
        q.texelSize = std::min(r.width(), r.height()) / float(ShapeSet::kRasterSize);
        // The outline lies outside the shape, so the quad grows to hold it.
        const float grow = std::min(outlineWidth, float(ShapeSet::kSpread - 1) * q.texelSize);
        q.outline = grow;
        q.geometry = Rect{drawn.min - grow, drawn.max + grow};
        q.radius = 0.f;
    } else {
        q.mode = UiDrawMode::Shape;
        if (shape == SpriteShape::Ring) q.ring = std::min(ringWidth, halfMin);
    }
    mesh.AddQuad(ctx.localToScreen, ctx.clip, q);
}

// A new setting that Populate reads must be added here as well, or the renderer would go on
// reusing quads built from its old value.
bool Image::AppendLookKey(std::string& key) const {
    const uint32_t kinds[] = {uint32_t(sprite.codePoint()), uint32_t(sprite.shape()),
                              uint32_t(fillMethod),         uint32_t(fillOrigin),
                              uint32_t(fillClockwise),      uint32_t(preserveAspect)};
    const float sizes[] = {fillAmount, cornerRadius, ringWidth, outlineWidth, shadowSoftness};
    ui_key::Put(key, kinds);
    ui_key::Put(key, sizes);
    ui_key::Put(key, outlineColor);
    ui_key::Put(key, shadowColor);
    ui_key::Put(key, shadowOffset);
    return true;
}

}  // namespace hm
