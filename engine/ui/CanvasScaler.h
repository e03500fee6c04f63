#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace hm {

// Scales a canvas with the screen: the canvas is laid out at the reference resolution, and the
// scale blends (logarithmically) between matching the screen's width (0) and its height (1).
class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;

    // Drawable pixels per canvas unit for a screen of this size.
    float ScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace hm
