#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// An animal pen built from a placement's values:
//   "name", "position"
//   "animal"      "hen", "cow" or "sheep": the look of the animals and of their house (default "hen")
//   "count"       how many animals (default 3)
//   "idFood"      the food's row of the product table (default 0)
//   "foodNeed"    units eaten per feeding (default 3)
//   "idProduct"   the yield's row (default 8)
//   "iconHarvest" emoji code point of the Collect button (default the yield's icon)
//   "width", "depth"  inside the fence, along x and z (default 7 each, at least 5.5)
//   "status"      "hungry", "grow" or "harvest" before anything is saved (default "hungry")
// Tree: child 0 "Pen" (ground, fence and the animals' house behind it, solid), child 1 "Timer",
// child 2 "Produce" (where the yield lies), child 3 "Animals" (each with a NavMeshAgent, an
// AnimalAutoMove, child 0 its model and child 1 its sleep bubbles). The zone reaches a stride
// beyond the fence, so the farmer works the pen from outside it.
class AnimalPenPrefab {
public:
    static constexpr const char* kName = "AnimalPen";
    static constexpr float kZoneMargin = 1.8f;

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
