#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The level-up popup: a UiStyle popup (dimmed backdrop, child 0; the cream "Panel", child 1) with
// a UILevelUp on its root. The panel holds the "Level up!" ribbon, the big "Star" with the level
// number, the "Rewards" row (the gold and the gem reward items: child 0 the icon, child 1 the
// amount), the "News" row where the new things of the level are listed, and the green "BtnOk",
// which clears the list and closes the popup.
//   BuildItem: one listed new thing (root "LevelUpItem", a light card): child 0 the icon, child 1
//   a small star, child 2 the caption.
class LevelUpPrefab {
public:
    static constexpr const char* kName = "UILevelUp";
    static constexpr const char* kItem = "LevelUpItem";

    static GameObject* Build(const Template& placement, Transform* parent);
    static GameObject* BuildItem(const Template& placement, Transform* parent);
};

}  // namespace hm
