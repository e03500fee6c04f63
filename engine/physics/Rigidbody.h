#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hm {

class PhysicsWorld;

enum class ForceMode { Force, Impulse };

// A falling body. On every physics step it gains gravity and its pending forces, loses drag and
// moves by its velocity, landing on the ground plane and on solid colliders (it stops against
// them without bouncing, and friction slows it along them). Its volume is the first solid collider
// of its object, or a point at the object's position when it has none. A kinematic body is moved
// by its Transform only.
class Rigidbody : public Component {
public:
    glm::vec3 velocity{0.f};
    float mass = 1.f;
    float drag = 0.f;
    bool useGravity = true;
    bool isKinematic = false;

    // Force: applied over the next physics step. Impulse: changes the velocity at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    glm::vec3 pendingForce_{0.f};
};

}  // namespace hm
