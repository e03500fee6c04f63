/*
 * Turns a screen size into a canvas scale, falling back to 1 when either size is not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace hm {

float CanvasScaler::ScaleFactor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    // With the width ratio at 2, the height ratio at 0.5 and a match of 0.5, the logarithms 1 and
    // -1 cancel to a scale of 1.
    return std::exp2(w + (h - w) * m);
}

}  // namespace hm
