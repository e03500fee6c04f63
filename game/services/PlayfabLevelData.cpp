/*
 * Turns the JSON text of the experience table into rows, gathering them in a local vector that
 * reaches the caller only once the last row has passed.
 */
#include "game/services/PlayfabLevelData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace hm {

bool PlayfabLevelData::Parse(std::string_view text, std::vector<PlayfabLevelData>& rows, std::string& error) {
    // With exceptions off, broken text gives a discarded value, which is not an array, so the next
    // check catches syntax errors too.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        error = "ExpValues must be a JSON array";
        return false;
    }
    std::vector<PlayfabLevelData> read;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& row = list[i];
        const std::string where = "ExpValues[" + std::to_string(i) + "]";
        // The upper bound keeps the later get<int> exact: 2147483648 is refused, as is 5.0, which
        // the parser holds as a float.
        auto whole = [&](const char* field, int64_t least) {
            if (!row.is_object() || !row.contains(field) || !row[field].is_number_integer()) return false;
            const int64_t v = row[field].get<int64_t>();
            return v >= least && v <= std::numeric_limits<int>::max();
        };
        if (!whole("Level", 0)) {
            error = where + ".Level must be a whole number from 0";
            return false;
        }
        if (!whole("ExpNeed", 1)) {
            error = where + ".ExpNeed must be a whole number above 0";
            return false;
        }
        read.emplace_back(row["Level"].get<int>(), row["ExpNeed"].get<int>());
    }
    rows = std::move(read);
    return true;
}

}  // namespace hm
