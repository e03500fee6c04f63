#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshHit.h"

namespace hm {

// Queries against the current World's navigation mesh; they all fail while none is built.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Replaces the mesh with one built from input.
    static bool Build(const NavMeshBuildInput& input);
    static bool IsBuilt();
    // The nearest mesh point within maxDistance of point, in the areas of areaMask (1: walkable).
    static bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit);
    // A random mesh point no further than radius from center across the ground.
    static bool RandomPointInCircle(const glm::vec3& center, float radius, glm::vec3& out);
    // Corners of the shortest path, both ends included; false when to cannot be reached.
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners);
};

}  // namespace hm
