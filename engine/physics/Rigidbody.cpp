/*
 * Registers the body with the current World's PhysicsWorld while enabled and gathers forces in
 * pendingForce_, which that system applies and clears.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace hm {

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (mode == ForceMode::Impulse) {
        if (mass > 0.f) velocity += force / mass;
        return;
    }
    pendingForce_ += force;
}

void Rigidbody::OnEnable() {
    World::Current().GetOrAddSystem<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
    // Forces gathered before the disable must not act once the body is enabled again.
    pendingForce_ = glm::vec3(0.f);
}

}  // namespace hm
