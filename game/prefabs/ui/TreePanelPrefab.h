#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The picking overlay: a banner at the bottom, "Tap the tree to shake it" with a pointing hand,
// on a root that holds a BaseUI (hidden at first, freezing the farmer while shown) and the UITree.
// It lets every touch through to the game.
class TreePanelPrefab {
public:
    static constexpr const char* kName = "UITree";
    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
