#pragma once

#include "engine/core/Template.h"

namespace hm {

class GameObject;
class Transform;

// The action panel: a centred row of big round buttons at the bottom of the screen, one per
// action of the farm objects, each with its picture and caption; only the buttons of the current
// records are active. Button i (the order of UIAction's list) has child 0 its icon, child 1 the
// stock text (feed), child 2 the gem price text, then its caption and badges.
class ActionPanelPrefab {
public:
    static constexpr const char* kName = "ActionPanel";
    static constexpr float kButtonSize = 210.f;

    static GameObject* Build(const Template& values, Transform* parent);
};

}  // namespace hm
