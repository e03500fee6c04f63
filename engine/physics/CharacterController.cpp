/*
 * Carries out a character's move against the physics world. Move scales the capsule by its
 * object's matrix, gathers the solids around the path, lets MoveCapsule find the end position and
 * shifts the transform by the difference. It then updates the shape in the world and keeps the
 * grounded state, flags and velocity for the accessors.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

namespace hm {
namespace {

struct Scales {
    float across;
    float along;
};

// The capsule stays upright whatever the rotation; scale stretches it like its object.
Scales CapsuleScales(const glm::mat4& m) {
    return {std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2]))),
            glm::length(glm::vec3(m[1]))};
}

}  // namespace

Shape CharacterController::ShapeFrom(const glm::mat4& m) const {
    const Scales s = CapsuleScales(m);
    return Shape::UprightCapsule(glm::vec3(m * glm::vec4(center, 1.f)), radius * s.across, height * s.along);
}

uint8_t CharacterController::Move(const glm::vec3& motion) {
    PhysicsWorld* world = World::Current().GetSystem<PhysicsWorld>();
    // Returning here leaves the results of the previous move in place.
    if (!isActiveAndEnabled() || !world) return CollisionNone;

    const glm::mat4 m = transform()->localToWorldMatrix();
    const Scales s = CapsuleScales(m);
    CapsuleMotionSettings settings;
    settings.radius = std::max(radius * s.across, 1e-3f);
    settings.height = height * s.along;
    settings.slopeLimit = slopeLimit;
    settings.stepOffset = stepOffset;
    settings.skinWidth = skinWidth;
    settings.groundPlane = world->groundPlane;
    settings.groundHeight = world->groundHeight;

    const Shape start = ShapeFrom(m);
    // The path can leave the straight line: a climb rises by stepOffset and the ground probe drops
    // by skinWidth, so solids there are needed too.
    const float reach = settings.radius + std::max(stepOffset, 0.f) + std::max(skinWidth, 0.f) + 0.1f;
    const Aabb swept =
        collision::Bounds(start).Union(collision::Bounds(start.Translated(motion))).Expanded(reach);
    world->GatherSolids(swept, gameObject(), solids_);

    const CapsuleMotionResult result = MoveCapsule(start.center, motion, settings, solids_);
    // The capsule's centre may sit away from the object's origin, so the offset is applied, not
    // the centre itself.
    const glm::vec3 moved = result.center - start.center;
    transform()->SetPosition(transform()->position() + moved);
    world->UpdateShape(this);

    isGrounded_ = result.grounded;
    flags_ = result.flags;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.f ? moved / dt : glm::vec3(0.f);
    return flags_;
}

}  // namespace hm
