#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Shape.h"

namespace hm {

class PhysicsWorld;

// Base of every collision volume. It takes its place, rotation and scale from its object's
// Transform and its tag from the object. A trigger reports overlaps (OnTriggerEnter / Stay / Exit
// to the components of its own object and of the other collider's object) and blocks nothing;
// a solid collider blocks character controllers and rigid bodies. Disabling or destroying a
// collider, or deactivating its object, ends its overlaps at once with OnTriggerExit.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.f};  // in the object's local space

    // The volume where the object stands now.
    Shape WorldShape() const;
    Aabb bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The volume for the given local-to-world matrix of the object.
    virtual Shape ShapeFrom(const glm::mat4& localToWorld) const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    int index_ = -1;   // place in the world's collider list
    uint32_t id_ = 0;  // unique within its world, names the collider in overlap pairs
};

}  // namespace hm
