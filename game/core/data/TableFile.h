#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hm {

// One data file being read. Every problem found in it is filed as "file: where: message", where
// names the row (for example "listProduct row 3").
class TableFile {
public:
    TableFile(std::string name, std::vector<std::string>& errors);

    // Reads contentDir/name and parses it; false, with a message, when it cannot be read or is not
    // valid JSON (reported by line and column). A field written twice in one object is reported too,
    // since the parser would silently keep only the later value.
    bool Load(const std::filesystem::path& contentDir);
    bool Parse(const std::string& text);

    const std::string& name() const { return name_; }
    const nlohmann::json& root() const { return root_; }
    void Report(std::string_view where, std::string_view message);

private:
    std::string name_;
    std::vector<std::string>& errors_;
    nlohmann::json root_;
};

}  // namespace hm
