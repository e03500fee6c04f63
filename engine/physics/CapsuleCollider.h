#pragma once

#include "engine/physics/Collider.h"

namespace hm {

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height includes both rounded ends.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

protected:
    Shape ShapeFrom(const glm::mat4& localToWorld) const override;
};

}  // namespace hm
