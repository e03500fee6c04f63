#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildInput.h"

namespace hm {

// Asks for a navigation mesh over a flat ground rectangle (groundSize x by z, centred on the
// object's position plus groundCenter). The mesh is built when the surface's scene finishes
// loading, around the scene's solid colliders.
class NavMeshSurface : public Component {
public:
    glm::vec3 groundCenter{0.f};
    glm::vec2 groundSize{100.f, 100.f};
    NavMeshBuildSettings buildSettings;

    NavMeshGround Ground() const;
    // Builds now from this surface's scene; false when nothing walkable comes out.
    bool BuildNavMesh();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hm
