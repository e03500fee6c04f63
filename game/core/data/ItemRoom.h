#pragma once

#include <string>
#include <vector>

#include "game/core/data/ItemDeco.h"

namespace hm {

struct ItemRoom {
    std::string name;     // shown above the room's list where it has no idLanguage
    int idLanguage = -1;  // the row of its title in the language table
    std::vector<ItemDeco> listDeco;
};

}  // namespace hm
