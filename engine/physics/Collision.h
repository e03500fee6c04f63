#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Shape.h"

namespace hm {

// How far a penetrates b, and the unit direction that moves a out of b.
struct Contact {
    glm::vec3 normal{0, 1, 0};
    float depth = 0.f;
};

// Narrow-phase geometry shared by triggers, the character controller, rigid bodies and ray casts.
namespace collision {

Aabb Bounds(const Shape& s);

// True when the volumes touch or intersect.
bool Overlap(const Shape& a, const Shape& b);

// True when a and b intersect by more than zero; fills the push that separates a from b.
bool ComputeContact(const Shape& a, const Shape& b, Contact& out);

// First hit of the ray origin + t·dir (dir of unit length) with 0 ≤ t ≤ maxDistance. A ray that
// starts inside a volume does not hit it.
bool Raycast(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& t,
             glm::vec3& normal);

// Parameter in [0, 1] of the point of segment a–b closest to p.
float ClosestParameterOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

// Closest points of segments p1–q1 and p2–q2.
void ClosestPointsOfSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                             const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2);

}  // namespace collision
}  // namespace hm
