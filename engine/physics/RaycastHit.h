#pragma once

#include <glm/glm.hpp>

namespace hm {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current frame only
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

}  // namespace hm
