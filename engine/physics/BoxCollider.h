#pragma once

#include "engine/physics/Collider.h"

namespace hm {

// A box of the given size around center, turned and scaled with its object.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.f};

protected:
    Shape ShapeFrom(const glm::mat4& localToWorld) const override;
};

}  // namespace hm
