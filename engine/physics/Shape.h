#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace hm {

// An axis-aligned box in world space.
struct Aabb {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Aabb Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
    Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// A collision volume already placed in world space: an oriented box (center, unit axes, half
// extents), a sphere (center, radius) or a capsule (segment p0–p1 swept by radius).
struct Shape {
    ShapeType type = ShapeType::Sphere;
    glm::vec3 center{0.f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 halfExtents{0.f};
    glm::vec3 p0{0.f};
    glm::vec3 p1{0.f};
    float radius = 0.f;

    static Shape Box(const glm::vec3& center, const glm::vec3& halfExtents) {
        Shape s;
        s.type = ShapeType::Box;
        s.center = center;
        s.halfExtents = halfExtents;
        return s;
    }
    static Shape OrientedBox(const glm::vec3& center, const glm::vec3 (&axes)[3],
                             const glm::vec3& halfExtents) {
        Shape s = Box(center, halfExtents);
        for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
        return s;
    }
    static Shape Sphere(const glm::vec3& center, float radius) {
        Shape s;
        s.type = ShapeType::Sphere;
        s.center = center;
        s.p0 = s.p1 = center;
        s.radius = radius;
        return s;
    }
    static Shape Capsule(const glm::vec3& p0, const glm::vec3& p1, float radius) {
        Shape s;
        s.type = ShapeType::Capsule;
        s.center = (p0 + p1) * 0.5f;
        s.p0 = p0;
        s.p1 = p1;
        s.radius = radius;
        return s;
    }
    // An upright capsule standing with its axis along +Y: total height includes both caps.
    static Shape UprightCapsule(const glm::vec3& center, float radius, float height) {
        const float half = glm::max(height * 0.5f - radius, 0.f);
        return Capsule(center - glm::vec3(0, half, 0), center + glm::vec3(0, half, 0), radius);
    }

    Shape Translated(const glm::vec3& d) const {
        Shape s = *this;
        s.center += d;
        s.p0 += d;
        s.p1 += d;
        return s;
    }
};

}  // namespace hm
