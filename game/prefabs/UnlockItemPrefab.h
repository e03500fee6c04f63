#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// An unlock plot, built from a placement's "name", "position" and values "price" (the full
// price), "levelUnlock", "typeUnlock" (0 field, 1 machine, 2 pen, 3 tree: the unlock sound),
// "isTut" and "objUnlock" (the name of the placement it reveals, wired by the scene file).
// Child 0 "Lock" is the sign (its child 1 the price, child 2 the level message), child 1
// "Burst" where the unlock effect bursts; its zone covers the pad.
class UnlockItemPrefab {
public:
    static constexpr const char* kName = "UnlockItem";
    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
