#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The floating joystick, placed on an interface canvas (the parent); with no parent it brings its
// own canvas, drawn under the other panels. Values: "fixedJoystick" (default true), "range"
// (default 0.5: the knob's centre reaches the base's rim), "size" (the base's width in canvas
// units, default 300). Tree: the "Joystick" element covering the canvas, child 0 "Base" (a
// translucent ring), whose child 0 is "Knob". Neither takes touches, so the interface under the
// finger is still found.
class JoystickPrefab {
public:
    static constexpr const char* kName = "Joystick";
    static constexpr int kCanvasOrder = -10;

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
