#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hm {

// How the main loop runs, from the command line.
struct AppOptions {
    bool headless = false;   // no window, GL or audio device; fixed 60 Hz steps, as fast as possible
    std::string screenshot;  // render offscreen and write this PNG when the run ends
    int width = 540;         // window size in points
    int height = 960;
    std::optional<float> seconds;  // stop after this much game time...
    std::optional<long> frames;    // ...or this many frames (through the normal quit path)
    bool vsync = true;
    // A screenshot run with no --seconds or --frames stops after 30 frames; with this set it runs
    // until App::Quit (a bot that ends the run when it is done) and the picture is of that frame.
    bool untilQuit = false;

    // Reads --headless, --screenshot FILE, --size WxH, --seconds S, --frames N from argv; every
    // other argument is appended to rest (for the program's own options). Returns false with a
    // message naming the option when a value is missing or malformed.
    static bool Parse(int argc, const char* const* argv, AppOptions& out, std::vector<std::string>* rest,
                      std::string* error);
    // The options text for --help.
    static const char* Usage();
};

}  // namespace hm
