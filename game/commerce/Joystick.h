#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class RectTransform;

// The floating stick on the interface. A press that starts outside the interface's own elements
// shows the base and the knob where the finger went down; while the finger is held the knob
// follows it, kept within `range` of the base's width from the base's centre, and `direction`
// points from the base to the knob. The WASD and arrow keys steer the same way while no finger
// does. While GameManager.pauseControl is set the stick is hidden, gives no direction and lets
// go of the press under way.
// Built by JoystickPrefab (game/prefabs/JoystickPrefab.h).
class Joystick : public Component {
public:
    // The object the farmer looks for when the scene did not wire its stick.
    static constexpr const char* kObjectName = "Joystick";

    Ref<RectTransform> center;  // the base
    Ref<RectTransform> knob;
    float range = 0.5f;         // knob travel as a fraction of the base's width
    bool fixedJoystick = true;  // false: the base trails the finger once the knob is at its limit
    glm::vec2 direction{0.f};   // unit vector (screen x to world x, screen y to world z) or zero
    glm::vec2 start{0.f};       // screen point where the current press began

    void ShowHide(bool state);
    // Whether the pointer is over an element of the interface that takes touches.
    bool CheckUI() const;
    // Whether a finger is steering now.
    bool isSteering() const { return steering_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Release();
    void Follow(glm::vec2 pointer);

    bool steering_ = false;
};

}  // namespace hm
