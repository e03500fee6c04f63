/*
 * Draws a label in the 3D world as flat quads in screen space. While enabled, the component is
 * listed with the EventSystem. Populate projects the anchor point, measures how many pixels one em
 * covers there, then scales a layout made at a fixed em size to fit, adding the icon first and the
 * glyphs after it.
 */
#include "engine/ui/WorldText.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiKey.h"
#include "engine/ui/UiMesh.h"

namespace hm {
namespace {

// Labels are laid out at this many local units per em, then scaled to their screen size.
constexpr float kLayoutEm = 100.f;
constexpr float kIconEm = 1.3f;

}  // namespace

void WorldText::OnEnable() {
    EventSystem::Ensure().AddWorldText(this);
}

void WorldText::OnDisable() {
    if (EventSystem* es = EventSystem::current()) es->RemoveWorldText(this);
}

float WorldText::Depth(const Camera& camera) const {
    return camera.WorldToViewportPoint(transform()->position()).z;
}

// A setting that Populate starts to read must be added here too, or changing it leaves the key the
// same.
void WorldText::AppendLookKey(std::string& key) const {
    using ui_key::Put;
    ui_key::PutText(key, text);
    Put(key, icon.codePoint());
    Put(key, icon.shape());
    Put(key, font);
    Put(key, size);
    Put(key, bold);
    Put(key, color);
    Put(key, outlineWidth);
    Put(key, outlineColor);
    Put(key, offset);
    Put(key, transform()->position());
}

bool WorldText::Populate(UiMesh& mesh, const Camera& camera) {
    if (text.empty() && icon.empty()) return false;
    const glm::vec3 at = transform()->position();
    const glm::vec3 screen = camera.WorldToScreenPoint(at);
    if (screen.z <= camera.nearClipPlane) return false;
    // Pixels per world unit at this depth: project a point one em above, along the camera's up.
    const glm::vec3 above = camera.WorldToScreenPoint(at + camera.transform()->up() * size);
    // The length is taken over both screen axes, so a rolled camera gives the same size. If one em
    // covers 30 pixels, scale below becomes 0.3.
    const float emPixels = glm::length(glm::vec2(above) - glm::vec2(screen));
    if (emPixels < 0.5f) return false;

    TextLayoutSettings s;
    s.font = font;
    s.fontSize = kLayoutEm;
    s.bold = bold;
    s.wrap = false;
    s.alignment = TextAnchor::MiddleCenter;
    // The settings hold the fixed layout em, not the size on screen, so moving the camera never
    // forces a new layout.
    if (!cacheValid_ || s != cachedSettings_ || text != cachedText_) {
        layout_ = TextLayout::Layout(text, s);
        cachedSettings_ = s;
        cachedText_ = text;
        cacheValid_ = true;
    }
    const Icon* picture = icon.isIcon() ? UiAssets::Get().FindIcon(icon.codePoint()) : nullptr;
    // The height is fixed at 130 units and the width follows the picture's proportions: a 64 by 32
    // icon is 260 wide.
    const float iconWidth =
        picture ? kIconEm * kLayoutEm * picture->nativeSize.x / picture->nativeSize.y : 0.f;
    const float gap = picture && !text.empty() ? 0.15f * kLayoutEm : 0.f;
    // With an icon 130 wide, a gap of 15 and text 200 wide, the total is 345: the icon starts at
    // -172.5, the text at -27.5, and the text's centre is at 72.5.
    const float total = iconWidth + gap + layout_.size.x;

    UiDrawContext ctx;
    const float scale = emPixels / kLayoutEm;
    // Scaling applies first, then the move. The offset is multiplied by emPixels, so it shrinks
    // with distance just as the label does.
    ctx.localToScreen =
        glm::translate(glm::mat4(1.f), glm::vec3(glm::vec2(screen) + offset * emPixels, 0.f)) *
        glm::scale(glm::mat4(1.f), glm::vec3(scale, scale, 1.f));
    if (picture) {
        UiQuad q;
        const float h = kIconEm * kLayoutEm;
        q.shape = Rect{{-total * 0.5f, -h * 0.5f}, {-total * 0.5f + iconWidth, h * 0.5f}};
        q.geometry = q.shape;
        q.uv = picture->uv;
        q.mode = UiDrawMode::Icon;
        // The tint stays white and takes over just the label's alpha, so icon and text fade
        // together.
        q.color = {1.f, 1.f, 1.f, color.a};
        mesh.AddQuad(ctx.localToScreen, ctx.clip, q);
    }
    if (!text.empty()) {
        const TextLook look{color, outlineWidth * kLayoutEm, outlineColor, glm::vec4(0.f), glm::vec2(0.f)};
        // The layout centred the text on a zero-sized box at the origin; the text goes after the
        // icon, the pair centred on the anchor.
        const float left = -total * 0.5f + iconWidth + gap;
        Text::AppendGlyphs(mesh, layout_, {left + layout_.size.x * 0.5f, 0.f}, look, glm::vec4(1.f), ctx);
    }
    return true;
}

}  // namespace hm
