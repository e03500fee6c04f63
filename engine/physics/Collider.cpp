#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace hm {

Collider::~Collider() {
    if (world_) world_->Forget(this);
}

Shape Collider::WorldShape() const {
    return ShapeFrom(transform()->localToWorldMatrix());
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
