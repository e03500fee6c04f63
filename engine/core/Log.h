#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace hm {

enum class LogLevel { Debug, Info, Warn, Error };

// One line per message. The parts are streamed together: Log::Warn("save.db: key '", key, "'").
// Control characters in the text (a newline in a key read from a file) become blanks, so a message
// is always one line. The default sink writes "warning: ..." to standard error, debug lines only
// when verbose (--verbose); tests set their own sink, which sees every level. Settings such as
// tokens and keys are never passed here.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    // The developer's trace of what happens: out of a normal run's output.
    template <class... Parts>
    static void Debug(const Parts&... parts) {
        Write(LogLevel::Debug, Join(parts...));
    }
    template <class... Parts>
    static void Info(const Parts&... parts) {
        Write(LogLevel::Info, Join(parts...));
    }
    template <class... Parts>
    static void Warn(const Parts&... parts) {
        Write(LogLevel::Warn, Join(parts...));
    }
    template <class... Parts>
    static void Error(const Parts&... parts) {
        Write(LogLevel::Error, Join(parts...));
    }

    // Replaces the sink; an empty one restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Whether the default sink prints debug lines.
    static void SetVerbose(bool verbose);
    static void Write(LogLevel level, std::string message);
    static const char* LevelName(LogLevel level);

private:
    template <class... Parts>
    static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace hm
