/*
 * Turns the capsule's radius, height and axis into a world-space shape under its object's matrix.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace hm {

Shape CapsuleCollider::ShapeFrom(const glm::mat4& m) const {
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 column(m[axis]);
    const float along = glm::length(column);
    float across = 0.f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, glm::length(glm::vec3(m[i])));
    const float r = std::abs(radius) * across;
    // Height includes the caps: unscaled, height 2 and radius 0.5 leave half at 0.5. Too small a
    // height leaves a core of no length.
    const float half = std::max(std::abs(height) * along * 0.5f - r, 0.f);
    const glm::vec3 dir = along > 0.f ? column / along : glm::vec3(0, 1, 0);
    const glm::vec3 c(m * glm::vec4(center, 1.f));
    return Shape::Capsule(c - dir * half, c + dir * half, r);
}

}  // namespace hm
