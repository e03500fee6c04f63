#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Transform;

// A candidate view for the CameraRig. While active it competes by priority (the most recently
// activated wins a tie). With a follow target it sits at the target's position plus
// followOffset (world axes), else at its own position; with a look-at target it aims at it, else
// it keeps its own rotation.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    glm::vec3 followOffset{0.f, 10.f, -8.f};
    Ref<Transform> lookAt;
    float fieldOfView = 60.f;

    struct State {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        float fieldOfView = 60.f;
    };
    // Where this view wants the camera this frame.
    State Evaluate() const;
    uint64_t activationOrder() const { return activationOrder_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activationOrder_ = 0;
};

}  // namespace hm
