#pragma once

#include <string>
#include <vector>

#include "game/core/data/ItemOderNeed.h"

namespace hm {

struct Oder {
    std::string nameOder;
    std::vector<ItemOderNeed> ProductNeed;  // at most one line per product
    float exp = 0;
    float gold = 0;
};

}  // namespace hm
