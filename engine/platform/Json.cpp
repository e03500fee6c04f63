#include "engine/platform/Json.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace hm {

namespace {

// nlohmann's message starts with "[json.exception.parse_error.101] parse error at line 1, column 2: ";
// the line and column are computed here from the byte offset, so only the reason after it is kept.
std::string Reason(const char* what) {
    std::string text = what;
    const size_t colon = text.find(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace

JsonResult Json::Parse(std::string_view text, std::string_view sourceName) {
    JsonResult result;
    try {
        result.value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the last character read, counted from 1.
        const size_t end = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::ostringstream message;
        message << sourceName << ':' << line << ':' << column << ": " << Reason(e.what());
        result.error = message.str();
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what a double holds (1e400) is no syntax error and carries no place:
        // "[json.exception.out_of_range.406] number overflow parsing '1e400'".
        const std::string what = e.what();
        const size_t end = what.find("] ");
        result.error =
            std::string(sourceName) + ": " + (end == std::string::npos ? what : what.substr(end + 2));
    }
    return result;
}

JsonResult Json::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        JsonResult result;
        result.error = path.string() + ": cannot open: " + std::strerror(errno);
        return result;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        JsonResult result;
        result.error = path.string() + ": cannot read";
        return result;
    }
    return Parse(buffer.str(), path.string());
}

}  // namespace hm
