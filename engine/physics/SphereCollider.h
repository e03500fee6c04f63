#pragma once

#include "engine/physics/Collider.h"

namespace hm {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    Shape ShapeFrom(const glm::mat4& localToWorld) const override;
};

}  // namespace hm
