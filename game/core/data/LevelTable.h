#pragma once

#include <string>
#include <vector>

#include "game/core/data/levelUp.h"

namespace hm {

// Row lookups of the level table. Row k describes level k; a level past the last row uses the
// last row, so the table never runs out.
class LevelTable {
public:
    // The row for a level, the index clamped to the table; null only when the table is empty.
    static const levelUp* Row(const std::vector<levelUp>& table, int level);
    // The row's experience need; 0 for an empty table.
    static float ExpNeed(const std::vector<levelUp>& table, int level);
    // The shortest plain decimal text that reads back as the same float: 12.5 → "12.5", 100 → "100".
    static std::string FloatText(float value);
};

}  // namespace hm
