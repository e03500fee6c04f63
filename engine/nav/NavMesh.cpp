/*
 * Forwards navigation queries to the mesh held by the current World's NavigationSystem, looked up
 * afresh on every call. Build creates the system when it is missing; the queries treat a missing
 * World, system or mesh alike and return false.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

namespace hm {
namespace {

NavigationSystem* System() {
    return World::HasCurrent() ? World::Current().GetSystem<NavigationSystem>() : nullptr;
}

const NavMeshData* Mesh() {
    NavigationSystem* s = System();
    return s ? s->mesh() : nullptr;
}

}  // namespace

bool NavMesh::Build(const NavMeshBuildInput& input) {
    return World::Current().GetOrAddSystem<NavigationSystem>().Build(input);
}

bool NavMesh::IsBuilt() {
    return Mesh() != nullptr;
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    // Cleared before the lookup, so an earlier hit does not survive when no mesh is built.
    hit = NavMeshHit{};
    const NavMeshData* mesh = Mesh();
    return mesh && mesh->SamplePosition(point, maxDistance, areaMask, hit);
}

bool NavMesh::RandomPointInCircle(const glm::vec3& center, float radius, glm::vec3& out) {
    const NavMeshData* mesh = Mesh();
    // System() is not null on this path: Mesh() found the mesh through it.
    return mesh && mesh->RandomPointInCircle(center, radius, System()->random(), out);
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
    corners.clear();
    const NavMeshData* mesh = Mesh();
    return mesh && mesh->CalculatePath(from, to, corners);
}

}  // namespace hm
