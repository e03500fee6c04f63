#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class RectTransform;
class Transform;

// A HUD icon flying from where it was put to a HUD target in kFlightSeconds, in a straight line.
// On arrival the target bounces (its IconScale, if it has one) and the icon switches itself off,
// which gives it back to its pool. The target's position is taken once at the start.
class ItemFlyOnUI : public Component {
public:
    static constexpr float kFlightSeconds = 0.6f;

    Ref<RectTransform> target;
    Ref<RectTransform> rectTransform;
    glm::vec3 start{0.f};
    glm::vec3 end{0.f};

    void Awake() override;
    void Fly(Transform* targetFly);
    bool flying() const { return flying_; }

    void Update() override;
    void OnDisable() override;

private:
    bool flying_ = false;
    float elapsed_ = 0.f;
};

}  // namespace hm
