#pragma once

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace hm {

// Queries against the physics of the current World.
class Physics {
public:
    // The nearest solid collider along the ray within maxDistance (triggers are passed through).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit);
    static glm::vec3 gravity();
    // Makes queries in this frame see colliders moved since the last physics step.
    static void SyncTransforms();
};

}  // namespace hm
