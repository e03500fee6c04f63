#pragma once

#include <string>

namespace hm {

class GameObject;
class Template;
class Transform;

// The crop field and its cells, built from a placement's values:
//   "name"          object name (default "Field")
//   "position"      [x, y, z] in the scene (default the origin)
//   "idProduct"     the crop's row of the product table (default 0)
//   "columns", "rows"  the grid of cells along x and z (default 3 × 2)
//   "isTut"         the tutorial field: ripe and planted on a first start (default false)
//   "currentStatus" "free", "growing" or "havest" before anything is saved (default "free")
// Tree: child 0 "Plot" (tilled soil in a wooden border), child 1 "Timer" (the growth ring, hidden
// until the field grows), child 2 "Cells" with the ItemOnField cells in row order. Each cell has
// a trigger, child 0 the young plant and child 1 the grown crop in the crop's shape and colour.
class FieldPrefab {
public:
    static constexpr const char* kField = "Field";
    static constexpr const char* kCell = "ItemOnField";
    static constexpr float kCellPitch = 1.4f;

    static GameObject* BuildField(const Template& placement, Transform* parent);
    // Values: "name", "position" (local to the parent), "isTut", "mesh" and "color" (the crop's
    // product-table shape and 0xRRGGBB colour).
    static GameObject* BuildCell(const Template& placement, Transform* parent);
};

}  // namespace hm
