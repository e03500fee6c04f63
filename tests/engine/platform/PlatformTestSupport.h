/*
 * Gives platform tests scoped helpers whose constructors change outside state, namely the log sink
 * or a folder on disk, and whose destructors undo it, so a test cleans up even when an assertion
 * returns early. Two free functions move whole files as raw bytes, so tests can compare contents
 * exactly. Nested log captures must end in reverse order, since each one puts back the sink it
 * found.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace hm::test {

// Collects every log line while it lives, then restores the previous sink.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, which is why copying is deleted.
        previous_ = Log::SetSink([this](LogLevel level, const std::string& line) {
            lines.push_back({level, line});
        });
    }
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain every one of the given fragments.
    template <class... Fragments>
    int Count(const Fragments&... fragments) const {
        int n = 0;
        // With no fragments the fold is true, so Count() returns the number of captured lines.
        for (const auto& [level, line] : lines)
            if ((... && (line.find(fragments) != std::string::npos))) ++n;
        return n;
    }
    std::string All() const {
        std::string text;
        for (const auto& [level, line] : lines) text += line + "\n";
        return text;
    }

    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    Log::Sink previous_;
};

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hm-platform-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // File system errors go into ec and are dropped, because a throw from a destructor would
        // end the program.
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace hm::test
