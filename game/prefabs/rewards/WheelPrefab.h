#pragma once

#include "engine/core/Template.h"

namespace hm {

class GameObject;
class Transform;

// The fortune wheel popup (FortuneWheelManager on its root, hidden at start). Inside the panel:
// "Wheel" with "Circle", the turning disc of eight coloured sectors, each sector "Sector<i>"
// with its prize's icon and amount on the disc; the pointer "Pointer" over the top; "TxtTime"
// (the wait or "Free spin!"); "BtnFree" (the free spin) and "BtnVideo" (a spin for a video), both
// pressing the spin button; and the close cross "BtnClose". Sector i is under the pointer when
// the disc has turned by the angle table's entry i less 20 degrees.
class WheelPrefab {
public:
    static constexpr const char* kName = "UISpin";

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
