#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace hm::backend {

// The title's key-to-text entries, served to every player. "ExpValues" holds the level table's
// experience thresholds as the text of a JSON array of {"Level": int, "ExpNeed": int}.
struct TitleData {
    std::map<std::string, std::string> entries;

    // Reads a JSON object of string values. On failure returns false with a message naming the
    // file and the key at fault.
    static bool Load(const std::filesystem::path& file, TitleData& out, std::string* error);
};

}  // namespace hm::backend
