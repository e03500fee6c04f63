/*
 * Splits the object's matrix into unit axes and lengths to place the box in the world.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace hm {

Shape BoxCollider::ShapeFrom(const glm::mat4& m) const {
    glm::vec3 axes[3];
    glm::vec3 half;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        const float scale = glm::length(column);
        // A column scaled to 0 has no direction, so the matching unit axis avoids dividing by
        // zero.
        axes[i] = scale > 0.f ? column / scale : glm::vec3(i == 0, i == 1, i == 2);
        // Size 3 or -3 at scale 2 gives a half extent of 3.
        half[i] = std::abs(size[i]) * 0.5f * scale;
    }
    return Shape::OrientedBox(glm::vec3(m * glm::vec4(center, 1.f)), axes, half);
}

}  // namespace hm
