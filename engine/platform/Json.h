#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hm {

// A parsed document, or a message naming the file (and the line and column of a syntax error).
struct JsonResult {
    std::optional<nlohmann::json> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

class Json {
public:
    // Reads and parses a file: "content/data/products.json:12:5: syntax error ...".
    static JsonResult LoadFile(const std::filesystem::path& path);
    // Parses text; sourceName stands for the file in messages.
    static JsonResult Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace hm
