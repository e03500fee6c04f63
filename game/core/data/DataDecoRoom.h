#pragma once

#include <vector>

#include "game/core/data/ItemRoom.h"

namespace hm {

// The decoration catalogue; a room's index is its idDeco.
struct DataDecoRoom {
    std::vector<ItemRoom> listItemDeco;
};

}  // namespace hm
