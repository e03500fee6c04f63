#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/CapsuleMotion.h"
#include "engine/physics/Collider.h"

namespace hm {

// An upright capsule moved by explicit calls rather than by forces: Move slides it along solid
// colliders and the ground plane and never through them. Its capsule is also a solid collider,
// so it enters trigger zones with its object's tag. center is where the capsule's middle sits
// relative to the object; the default lets an object standing at y = 0 touch the ground.
class CharacterController : public Collider {
public:
    CharacterController() { center = glm::vec3(0.f, 1.f, 0.f); }

    float radius = 0.5f;
    float height = 2.f;
    float slopeLimit = 45.f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

    // Moves by motion (world units) and returns which sides touched something.
    uint8_t Move(const glm::vec3& motion);

    // Whether the last Move ended standing on the ground or on a walkable surface.
    bool isGrounded() const { return isGrounded_; }
    uint8_t collisionFlags() const { return flags_; }
    // The speed of the last Move over the frame it happened in.
    glm::vec3 velocity() const { return velocity_; }

protected:
    Shape ShapeFrom(const glm::mat4& localToWorld) const override;

private:
    bool isGrounded_ = false;
    uint8_t flags_ = CollisionNone;
    glm::vec3 velocity_{0.f};
    std::vector<Shape> solids_;
};

}  // namespace hm
