/*
 * Ties a collider to the physics world and gives its shape in world space. Enabling registers it,
 * disabling unregisters it, and WorldShape hands the object's composed matrix to the subclass's
 * ShapeFrom.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace hm {

Collider::~Collider() {
    if (world_) world_->Forget(this);
}

namespace {

// The object's local-to-world matrix, composed without the general 4×4 products: physics
// re-reads every collider's place on every step.
glm::mat4 LocalToWorld(const Transform* t) {
    const glm::mat3 r = glm::mat3_cast(t->localRotation());
    const glm::vec3 s = t->localScale();
    // Scaling each rotation column by its own factor equals translation * rotation * scale.
    glm::mat4 m(glm::vec4(r[0] * s.x, 0.f), glm::vec4(r[1] * s.y, 0.f), glm::vec4(r[2] * s.z, 0.f),
                glm::vec4(t->localPosition(), 1.f));
    // Recursion climbs to the root, so parents apply outside their children.
    if (const Transform* p = t->parent()) return LocalToWorld(p) * m;
    return m;
}

}  // namespace

Shape Collider::WorldShape() const {
    return ShapeFrom(LocalToWorld(transform()));
}

Aabb Collider::bounds() const {
    return collision::Bounds(WorldShape());
}

void Collider::OnEnable() {
    World::Current().GetOrAddSystem<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

}  // namespace hm
