/*
 * Places the sphere in world space, scaling its radius by the longest matrix column: scale (1, 2,
 * 3) turns 0.5 into 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace hm {

Shape SphereCollider::ShapeFrom(const glm::mat4& m) const {
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return Shape::Sphere(glm::vec3(m * glm::vec4(center, 1.f)), std::abs(radius) * scale);
}

}  // namespace hm
