#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace hm {

// The objects the pool has made from one template, active and inactive, in creation order.
struct PoolEntry {
    Template prefab;
    std::vector<Ref<GameObject>> list;
};

}  // namespace hm
