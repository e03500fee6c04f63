#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// A processing machine built from a placement's values:
//   "name", "position"
//   "look"          "bakery", "popcorn", "dairy", "juicer", "loom" or "beehouse": the building's
//                   colours and sign (default "bakery")
//   "IdNameMachine" the language row of the panel's title (default 0)
//   "idProduct"     the product row whose exp each collection grants (default 2)
//   "recipes"       up to four recipes, each {"idProduct": output row, "materials":
//                   [{"id": product row, "totalNeed": units per run}, …]}; one without an output or
//                   without a usable material is left out, with a message naming it
// Tree: child 0 "House" (solid, with the Animator the machine works with; its child "Body" is
// what it moves), child 1 "Fx" (smoke,
// shown while a recipe runs), child 2 "Timer", child 3 "Counter" (the table in front, carrying
// "Spot0".."Spot3", where recipe i's output stands). The zone lies in front of the counter.
class MachinePrefab {
public:
    static constexpr const char* kName = "Machine";

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
