/*
 * Loads the title's entries from a JSON file and checks the level table before accepting it. Load
 * parses the file, copies its strings into a local TitleData, and passes the ExpValues text,
 * itself JSON, to CheckExpValues. The caller's object is replaced only after every check has
 * passed, so a failed load leaves it as it was.
 */
#include "backend/TitleData.h"

#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

namespace hm::backend {

namespace {

bool IsInt32(const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as such first, because one above the int64 range would turn
    // negative in the conversion below.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    const std::int64_t n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// What is wrong with an "ExpValues" text, or an empty string when nothing is.
std::string CheckExpValues(const std::string& text) {
    // With exceptions turned off, bad JSON comes back as a discarded value.
    nlohmann::json rows = nlohmann::json::parse(text, nullptr, false);
    if (rows.is_discarded()) return "is not the text of a JSON array";
    if (!rows.is_array()) return "is not the text of a JSON array";
    for (size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& row = rows[i];
        const std::string where = "entry " + std::to_string(i) + ": ";
        if (!row.is_object()) return where + "is not an object";
        // contains must come first: on a const object, operator[] requires the key to exist. Level
        // may be zero or negative, unlike ExpNeed.
        if (!row.contains("Level") || !IsInt32(row["Level"])) return where + "Level must be an integer";
        if (!row.contains("ExpNeed") || !IsInt32(row["ExpNeed"]) || row["ExpNeed"].get<int>() < 1)
            return where + "ExpNeed must be a whole number above 0";
    }
    return "";
}

}  // namespace

bool TitleData::Load(const std::filesystem::path& file, TitleData& out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file.string() + ": cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        *error = file.string() + ": not JSON: " + e.what();
        return false;
    }
    if (!root.is_object()) {
        *error = file.string() + ": must be a JSON object of texts";
        return false;
    }
    TitleData loaded;
    for (const auto& [key, value] : root.items()) {
        if (!value.is_string()) {
            *error = file.string() + ": \"" + key + "\" must be a text";
            return false;
        }
        loaded.entries[key] = value.get<std::string>();
    }
    // The key is optional; a file without it loads normally.
    if (auto it = loaded.entries.find("ExpValues"); it != loaded.entries.end()) {
        if (std::string problem = CheckExpValues(it->second); !problem.empty()) {
            *error = file.string() + ": \"ExpValues\" " + problem;
            return false;
        }
    }
    out = std::move(loaded);
    return true;
}

}  // namespace hm::backend
