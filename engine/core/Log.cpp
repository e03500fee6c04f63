/*
 * Cleans each message and passes it to one shared sink or, when none is set, to standard error.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace hm {

namespace {

Log::Sink& CurrentSink() {
    // Built on first use, so logging from another file's static initialiser still finds a
    // constructed sink.
    static Log::Sink sink;
    return sink;
}

bool verboseOutput = false;

}  // namespace

void Log::SetVerbose(bool verbose) {
    verboseOutput = verbose;
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string message) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would read as -61, fall
    // below 0x20 and be blanked.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    if (level == LogLevel::Debug && !verboseOutput) return;
    std::fprintf(stderr, "%s: %s\n", LevelName(level), message.c_str());
}

}  // namespace hm
