#pragma once

#include <string>
#include <vector>

#include "game/core/data/ItemDeco.h"

namespace hm {

struct ItemRoom {
    std::string name;  // shown above the room's list as it stands
    std::vector<ItemDeco> listDeco;
};

}  // namespace hm
