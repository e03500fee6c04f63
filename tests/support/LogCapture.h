#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace hm::test {

// Collects every log line while it lives, then restores the previous sink.
class LogCapture {
public:
    LogCapture() {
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

}  // namespace hm::test
