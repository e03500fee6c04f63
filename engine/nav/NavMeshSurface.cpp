/*
 * Puts each enabled surface on the current world's navigation system and takes it off when
 * disabled.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace hm {

NavMeshGround NavMeshSurface::Ground() const {
    return {transform()->position() + groundCenter, groundSize};
}

// Goes through BuildScene, so every registered surface of the scene is built in, not just this
// one.
bool NavMeshSurface::BuildNavMesh() {
    Scene* scene = gameObject()->scene();
    return scene && World::Current().GetOrAddSystem<NavigationSystem>().BuildScene(*scene);
}

void NavMeshSurface::OnEnable() {
    World::Current().GetOrAddSystem<NavigationSystem>().Register(this);
}

void NavMeshSurface::OnDisable() {
    // Looked up without adding, so disabling never creates a system just to leave it.
    if (auto* nav = World::Current().GetSystem<NavigationSystem>()) nav->Unregister(this);
}

}  // namespace hm
