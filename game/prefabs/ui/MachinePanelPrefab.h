#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The machine panel: a title and four recipe rows.
class MachinePanelPrefab {
public:
    static constexpr const char* kName = "MachinePanel";
    static constexpr int kRows = 4;
    static constexpr int kMaterialSlots = 3;

    // Child 0 the backdrop, child 1 the panel with the rows; the UIMachine on the root.
    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
