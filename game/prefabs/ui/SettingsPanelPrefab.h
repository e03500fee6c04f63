#pragma once

#include "engine/core/Template.h"

namespace hm {

class Button;
class GameObject;
class Transform;
class UISetting;

// The settings popup: a cream panel titled "Settings" with a switch row each for music, sound
// and vibration, a red quit button and a close cross. Each switch is a button whose child 0 is
// the off look and child 1 the on look.
class SettingsPanelPrefab {
public:
    static constexpr const char* kName = "SettingsPanel";

    static GameObject* Build(const Template& values, Transform* parent);
    // The small gear at the top-right corner of the canvas that opens the panel.
    static Button* BuildGearButton(Transform* canvas, UISetting* settings);
};

}  // namespace hm
