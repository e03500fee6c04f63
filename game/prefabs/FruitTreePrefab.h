#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// A fruit tree built from a placement's values:
//   "name", "position"
//   "idProduct"  the fruit's row of the product table (default 6)
//   "fruits"     how many fruit hang on it, the yield of one picking (default 6, 1 to 12)
// Tree: child 0 "Trunk" (solid), child 1 "Crown" (what shakes: the leaves and, under its child 0
// "Fruit", one visual per fruit, each popping in as it ripens), child 2 "Timer", child 3
// "CloseUp" (a virtual camera over the crown, hidden until a picking). The zone is a circle of
// about two strides round the trunk.
class FruitTreePrefab {
public:
    static constexpr const char* kName = "FruitTree";
    static constexpr const char* kFallingFruit = "FallingFruit";
    static constexpr int kCloseUpPriority = 30;

    static GameObject* Build(const Template& placement, Transform* parent);
    // A fruit that falls with a body of its own: "idProduct" gives its look.
    static GameObject* BuildFallingFruit(const Template& placement, Transform* parent);
};

}  // namespace hm
