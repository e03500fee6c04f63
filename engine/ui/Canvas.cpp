/*
 * Fits a root canvas to the screen and converts points between screen, viewport and canvas units.
 * Screen size and scale are worked out afresh on each call, so after a change the conversions are
 * ahead of the rectangle until UpdateLayout runs. Enabling registers the canvas with the
 * EventSystem, whose layout passes then call UpdateLayout on the root canvases.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace hm {

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(transform());
}

bool Canvas::isRootCanvas() const {
    GameObject* parent = gameObject()->parentObject();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

glm::vec2 Canvas::screenSize() const {
    // Both sides must be positive, so an override of (0, 0) goes back to the real screen.
    if (screenOverride_.x > 0.f && screenOverride_.y > 0.f) return screenOverride_;
    return {float(Screen::width()), float(Screen::height())};
}

float Canvas::scaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFactor(screenSize());
    return 1.f;
}

glm::vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (!isRootCanvas()) {
        // The outer canvas places a nested one's rectangle, so just the contents are laid out
        // here.
        LayoutGroup::LayoutTree(gameObject());
        return;
    }
    const glm::vec2 screen = screenSize();
    const float scale = scaleFactor();
    const glm::vec3 scale3{scale, scale, 1.f};
    const glm::quat upright(1.f, 0.f, 0.f, 0.f);
    const glm::vec2 centre(0.5f);
    // A root canvas centres itself on the screen; its anchored position is its local position.
    const glm::vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0.f};
    // Every change of a rectangle below re-places what depends on it, so the tree needs a full
    // pass only when the screen, the scale or the root itself changed.
    const bool placed = rt->localScale() == scale3 && rt->localRotation() == upright &&
                        rt->anchorMin() == centre && rt->anchorMax() == centre && rt->pivot() == centre &&
                        rt->sizeDelta() == screen / scale && rt->position() == position;
    if (!placed) {
        // For example, a 2160 × 3840 screen at scale 2 gives a root of 1080 × 1920 units, centred
        // at (1080, 1920) pixels.
        rt->SetLocalScale(scale3);
        rt->SetLocalRotation(upright);
        rt->Place(centre, screen / scale, {0.f, 0.f});
        rt->SetPosition(position);
    }
    RectTransform::PlaceNewUnder(gameObject());
    LayoutGroup::LayoutTree(gameObject());
}

glm::vec2 Canvas::ViewportToCanvasPosition(glm::vec2 v) const {
    const glm::vec2 s = size();
    return {(v.x - 0.5f) * s.x, (v.y - 0.5f) * s.y};
}

glm::vec2 Canvas::ScreenToCanvasPosition(glm::vec2 screen) const {
    const glm::vec2 s = screenSize();
    return ViewportToCanvasPosition({screen.x / s.x, screen.y / s.y});
}

glm::vec2 Canvas::WorldToCanvasPosition(const glm::vec3& world, const Camera* camera,
                                        bool useNormalizedViewport) const {
    if (!camera) camera = Camera::main();
    // With no camera at all the answer is (0, 0), which a caller cannot tell from a point at the
    // canvas centre.
    if (!camera) return {0.f, 0.f};
    glm::vec3 v = camera->WorldToViewportPoint(world);
    if (useNormalizedViewport) {
        // A viewport x of 0.5, in a camera rect that starts at 0.5 and is 0.5 wide, becomes 0.75.
        v.x = camera->rect.x + v.x * camera->rect.z;
        v.y = camera->rect.y + v.y * camera->rect.w;
    }
    return ViewportToCanvasPosition({v.x, v.y});
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 p) const {
    const glm::vec2 s = size();
    const glm::vec2 screen = screenSize();
    return {(p.x / s.x + 0.5f) * screen.x, (p.y / s.y + 0.5f) * screen.y};
}

void Canvas::OnEnable() {
    EventSystem::Ensure().AddCanvas(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    // Asks for current() rather than Ensure(), so disabling a canvas does not create the system.
    if (EventSystem* es = EventSystem::current()) es->RemoveCanvas(this);
}

}  // namespace hm
