#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/AppOptions.h"
#include "game/boot/GameBootstrap.h"

namespace hm {

// The hollowmead command line: the main loop's options (AppOptions) and the game's own.
struct GameCommandLine {
    AppOptions app;
    GameOptions game;
    bool checkContent = false;
    std::string bot;  // a bot that plays the game ("tutorial", "rewards", "play"); empty: the player
    std::optional<uint32_t> seed;  // the seed of every random stream of the game; none: fresh ones
    std::string trace;             // where the economy trace (CSV) goes; empty: none
    std::optional<int> botUntil;   // the last mission the bot must complete; none: the whole tutorial
    bool dumpSave = false;         // print the saved state once the run has ended
    bool verbose = false;          // debug lines on standard error too
    bool version = false;
    bool help = false;

    // False with a message naming the option for an unknown option or a missing or bad value.
    static bool Parse(int argc, const char* const* argv, GameCommandLine& out, std::string* error);
    static std::string Usage();
};

}  // namespace hm
