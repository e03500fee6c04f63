#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hm {

// One row of the experience table in the title data's "ExpValues" entry.
struct PlayfabLevelData {
    int Level = 0;
    int ExpNeed = 0;

    PlayfabLevelData() = default;
    PlayfabLevelData(int _level, int _expNeed) : Level(_level), ExpNeed(_expNeed) {}

    // Reads "ExpValues": a JSON array of objects with whole-number Level and ExpNeed (above 0).
    // False, with a message naming the entry and the field, when any row does not read; rows is
    // then left as it was.
    static bool Parse(std::string_view text, std::vector<PlayfabLevelData>& rows, std::string& error);
};

}  // namespace hm
