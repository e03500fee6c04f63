#include "game/core/data/TableFile.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace hm {
namespace {

using nlohmann::json;

// Follows the parser through nested objects and arrays, so that a field written twice can be
// reported with the same row names the loader uses.
class DuplicateFieldFinder {
public:
    explicit DuplicateFieldFinder(TableFile& file) : file_(file) {}

    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                ElementStarts();
                frames_.push_back(Frame{});
                break;
            case json::parse_event_t::array_start:
                ElementStarts();
                frames_.emplace_back().isArray = true;
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case json::parse_event_t::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.key).second)
                    file_.Report(Where(), "field \"" + frame.key + "\": written twice in the same object");
                break;
            }
            case json::parse_event_t::value:
                ElementStarts();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool isArray = false;
        int index = -1;
        std::string key;
        std::set<std::string> keys;
    };

    void ElementStarts() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }

    // "listItemDeco row 2, listDeco row 1": a list's rows join the list's name, other levels are
    // separated by commas. The innermost frame is the object holding the repeated field.
    std::string Where() const {
        std::string where;
        for (size_t i = 1; i < frames_.size(); ++i) {
            const Frame& parent = frames_[i - 1];
            if (parent.isArray) {
                where += (where.empty() ? "row " : " row ") + std::to_string(parent.index);
            } else {
                where += (where.empty() ? "" : ", ") + parent.key;
            }
        }
        return where;
    }

    TableFile& file_;
    std::vector<Frame> frames_;
};

// nlohmann's message repeats its own position prefix; keep only the description after it.
// "[json.exception.out_of_range.406] number overflow parsing '1e400'" without its bracket.
std::string JsonExceptionReason(const std::string& what) {
    const size_t end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

std::string ParseErrorDetail(const json::parse_error& error) {
    std::string what = error.what();
    const size_t column = what.find("column ");
    if (column != std::string::npos) {
        const size_t colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    return what;
}

}  // namespace

TableFile::TableFile(std::string name, std::vector<std::string>& errors)
    : name_(std::move(name)), errors_(errors) {}

bool TableFile::Load(const std::filesystem::path& contentDir) {
    std::ifstream in(contentDir / name_, std::ios::binary);
    if (!in) {
        Report("", "cannot read the file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

bool TableFile::Parse(const std::string& text) {
    const size_t before = errors_.size();
    try {
        root_ = json::parse(text, DuplicateFieldFinder(*this));
    } catch (const json::parse_error& error) {
        // error.byte counts the characters read, the offending one included.
        const size_t pos = std::min(error.byte > 0 ? error.byte - 1 : 0, text.size());
        size_t line = 1;
        size_t column = 1;  // in characters, as an editor counts them, not in UTF-8 bytes
        for (size_t i = 0; i < pos; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        errors_.resize(before);  // field reports from a half-read file would only add noise
        errors_.push_back(name_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                          ": invalid JSON: " + ParseErrorDetail(error));
        root_ = nullptr;
        return false;
    } catch (const json::exception& error) {
        // A number beyond what a double holds (1e400) is no syntax error and carries no place.
        errors_.resize(before);
        errors_.push_back(name_ + ": invalid JSON: " + JsonExceptionReason(error.what()));
        root_ = nullptr;
        return false;
    }
    return true;
}

void TableFile::Report(std::string_view where, std::string_view message) {
    std::string line = name_ + ": ";
    if (!where.empty()) line.append(where).append(": ");
    line.append(message);
    errors_.push_back(std::move(line));
}

}  // namespace hm
