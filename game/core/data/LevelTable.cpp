/*
 * Clamped row lookups in the level table, plus float-to-text conversion in fixed notation.
 */
#include "game/core/data/LevelTable.h"

#include <algorithm>
#include <charconv>

namespace hm {

const levelUp* LevelTable::Row(const std::vector<levelUp>& table, int level) {
    if (table.empty()) return nullptr;
    // With 10 rows, level 25 reads row 9 and level -3 reads row 0.
    const int last = int(table.size()) - 1;
    return &table[size_t(std::clamp(level, 0, last))];
}

float LevelTable::ExpNeed(const std::vector<levelUp>& table, int level) {
    const levelUp* row = Row(table, level);
    return row ? row->expNeed : 0.f;
}

std::string LevelTable::FloatText(float value) {
    // Fixed notation: a need of 100000 reads as such, never as 1e+05.
    char buffer[64];
    // The largest float takes 39 digits, so 64 characters suffice.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace hm
