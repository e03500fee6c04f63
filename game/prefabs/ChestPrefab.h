#pragma once

#include "engine/core/Template.h"

namespace hm {

class GameObject;
class Transform;

// A treasure chest on the farm (ChestOnMap on the root, with its trigger zone and a solid box).
// Children: "Body" (the part that hops), under it "Color0".."Color2" (the coloured variants, in
// ChestType order; a rewarded chest has the one gold-trimmed "Color0") and "Lid" (its hinge at the
// back edge; turned by −90° about X it stands open). Values: "isRewardedChest" (bool, default
// false), "currentChest" (0 to 2, default 0).
class ChestPrefab {
public:
    static constexpr const char* kName = "Chest";

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
