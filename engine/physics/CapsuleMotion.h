#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "engine/physics/Shape.h"

namespace hm {

// Which sides of a moving capsule touched something during a move.
enum CollisionFlags : uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

struct CapsuleMotionSettings {
    float radius = 0.5f;
    float height = 2.f;
    float slopeLimit = 45.f;  // degrees; steeper surfaces count as walls
    float stepOffset = 0.3f;  // ledges up to this height above the feet are stepped onto
    float skinWidth = 0.08f;  // a surface this close below the feet still counts as ground
    bool groundPlane = true;
    float groundHeight = 0.f;
};

struct CapsuleMotionResult {
    glm::vec3 center{0.f};
    uint8_t flags = CollisionNone;
    bool grounded = false;
};

// Moves an upright capsule by delta, sliding along the solids and the ground plane. The move is cut
// into steps of at most half the radius so that no wall, however thin, is crossed in one step.
// solids should hold every solid near the path (the caller gathers them from the broad phase).
CapsuleMotionResult MoveCapsule(const glm::vec3& center, const glm::vec3& delta,
                                const CapsuleMotionSettings& settings, std::span<const Shape> solids);

}  // namespace hm
