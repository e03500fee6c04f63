#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace hm {

class Camera;
class RectTransform;

// The root of an overlay interface, drawn over the 3D view. The canvas object's RectTransform
// is driven: it covers the screen, scaled by the CanvasScaler on the same object (if any), so
// its children are laid out in canvas units (1080 × 1920 at the reference resolution) while
// world space is drawable pixels, origin bottom-left. Canvases draw in sortingOrder (then in
// the order they were enabled); later ones are on top and take touches first.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    RectTransform* rectTransform() const;
    // A canvas inside another canvas is an ordinary element of the outer one.
    bool isRootCanvas() const;
    // Drawable pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    glm::vec2 size() const;
    // The screen it covers, in drawable pixels (Screen, unless a test sets one).
    glm::vec2 screenSize() const;
    void SetScreenSizeOverride(glm::vec2 size) { screenOverride_ = size; }

    // Drives the root rectangle from the screen and scaler and lays out the tree (layout
    // groups and fitters first, then rectangles).
    void UpdateLayout();

    // Positions relative to the canvas centre, in canvas units, for anchoredPosition of an
    // element anchored at the centre: from a viewport point ((0, 0) bottom-left to (1, 1)), a
    // screen point in pixels, or a world point seen by a camera (the main camera when null).
    glm::vec2 ViewportToCanvasPosition(glm::vec2 viewport) const;
    glm::vec2 ScreenToCanvasPosition(glm::vec2 screen) const;
    // With useNormalizedViewport the viewport point is first mapped into the camera's rect.
    glm::vec2 WorldToCanvasPosition(const glm::vec3& world, const Camera* camera = nullptr,
                                    bool useNormalizedViewport = false) const;
    // From a canvas position (relative to the centre) to a screen point in pixels.
    glm::vec2 CanvasToScreenPoint(glm::vec2 canvasPosition) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 screenOverride_{0.f};
};

}  // namespace hm
