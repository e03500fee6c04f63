#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace hm {

class Mesh;

// A sphere around a mesh's bounds in world space (centre, radius). Meshes never marked changed
// have no bounds yet: their radius is negative and they are never culled.
glm::vec4 WorldBounds(const Mesh& mesh, const glm::mat4& model);

// The six planes of a view-projection's clip volume, facing inward.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m);
    // Whether any of the sphere (centre, radius) may be inside; always for a negative radius.
    bool Touches(const glm::vec4& sphere) const;
    // Whether the sphere or its shadow, cast along dir (the way the light goes), may come within
    // margin of the inside; always for a negative radius.
    bool ShadowTouches(const glm::vec4& sphere, const glm::vec3& dir, float margin) const;
};

}  // namespace hm
