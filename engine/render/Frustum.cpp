/*
 * Culls by bounding sphere: WorldBounds makes the sphere, and Frustum tests it against six planes
 * taken from a view-projection matrix. A sphere is rejected only when it lies wholly outside a
 * single plane, so some near the corners pass though they can't be seen.
 */
#include "engine/render/Frustum.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace hm {

glm::vec4 WorldBounds(const Mesh& mesh, const glm::mat4& model) {
    if (mesh.version() == 0) return glm::vec4(0.f, 0.f, 0.f, -1.f);
    glm::vec3 centre = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    float radius = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    // The largest axis scale is used, so scale (1, 3, 1) turns radius 2 into 6.
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                            glm::length(glm::vec3(model[2]))});
    return glm::vec4(glm::vec3(model * glm::vec4(centre, 1.f)), radius * scale);
}

Frustum::Frustum(const glm::mat4& m) {
    glm::vec4 rows[4];
    // glm stores columns, so each row is gathered across all four.
    for (int i = 0; i < 4; ++i) rows[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    for (int i = 0; i < 3; ++i) {
        // Inside means -w <= x <= w, so row 3 plus row 0 gives x + w >= 0, the left plane.
        planes[2 * i] = rows[3] + rows[i];
        planes[2 * i + 1] = rows[3] - rows[i];
    }
    // With unit normals, the plane equation gives a distance that can be compared with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::Touches(const glm::vec4& sphere) const {
    if (sphere.w < 0.f) return true;
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -sphere.w) return false;
    return true;
}

bool Frustum::ShadowTouches(const glm::vec4& sphere, const glm::vec3& dir, float margin) const {
    if (sphere.w < 0.f) return true;
    for (const glm::vec4& p : planes) {
        // A shadow cast towards a plane's inside gets there sooner or later; one cast away from
        // it is nearest where the sphere itself is.
        if (glm::dot(glm::vec3(p), dir) >= 0.f) continue;
        if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -(sphere.w + margin)) return false;
    }
    return true;
}

}  // namespace hm
