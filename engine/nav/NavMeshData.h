#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshHit.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace hm {

// A built navigation mesh and the query object that searches it. Polygons of the default walkable
// area are area 0, so area mask 1 selects them (and -1 every area).
class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Builds the mesh; null, with the reason in error, when the input gives no walkable polygon.
    static std::unique_ptr<NavMeshData> Build(const NavMeshBuildInput& input, std::string& error);

    // The nearest point of the mesh within maxDistance of point, in the areas of areaMask.
    bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    // A random point of the mesh no further than radius from center (measured across the ground).
    bool RandomPointInCircle(const glm::vec3& center, float radius, std::mt19937& rng, glm::vec3& out) const;
    // The corners of the shortest path from one point to another, both ends included; false when the
    // destination cannot be reached (corners then lead as close as the mesh allows).
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

    int polygonCount() const { return polygonCount_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    dtNavMesh* navMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }

private:
    NavMeshData() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygonCount_ = 0;
    NavMeshBuildSettings settings_;
};

}  // namespace hm
