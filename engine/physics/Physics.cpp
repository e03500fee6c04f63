/*
 * Each call looks up the PhysicsWorld of the current World afresh and forwards to it, so callers
 * hold no pointer of their own.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace hm {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit) {
    PhysicsWorld* world = World::HasCurrent() ? World::Current().GetSystem<PhysicsWorld>() : nullptr;
    return world && world->Raycast(origin, direction, maxDistance, hit);
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* world = World::HasCurrent() ? World::Current().GetSystem<PhysicsWorld>() : nullptr;
    // Same value as the default of PhysicsWorld::gravity, for callers that ask while no such
    // system exists.
    return world ? world->gravity : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = World::HasCurrent() ? World::Current().GetSystem<PhysicsWorld>() : nullptr)
        world->SyncTransforms();
}

}  // namespace hm
