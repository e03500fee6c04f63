#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Shape.h"

namespace hm {

// The walking agent the mesh is made for, and the grain of the voxel grid it is built on.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.f;
    float agentClimb = 0.4f;     // ledges up to this high are walked over
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
};

// A flat walkable rectangle (x by z) whose surface is at center.y.
struct NavMeshGround {
    glm::vec3 center{0.f};
    glm::vec2 size{0.f};
};

// What a navigation mesh is built from: the walkable ground and the solid volumes standing on it.
struct NavMeshBuildInput {
    std::vector<NavMeshGround> grounds;
    std::vector<Shape> obstacles;
    NavMeshBuildSettings settings;
};

}  // namespace hm
