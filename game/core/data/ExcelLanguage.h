/*
 * Holds the text rows; other tables name them by index.
 */
#pragma once

#include <vector>

#include "game/core/data/ItemLanguage.h"

namespace hm {

struct ExcelLanguage {
    std::vector<ItemLanguage> data;
};

}  // namespace hm
