#pragma once

#include <glm/glm.hpp>

namespace hm {

struct NavMeshHit {
    glm::vec3 position{0.f};
    float distance = 0.f;
    bool hit = false;
    int mask = 0;  // the area bit of the polygon found
};

}  // namespace hm
