#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace hm {

class World;

// How a run of the game is set up, from the command line or a test.
struct GameOptions {
    std::string dataDir;                      // where save.db lives; empty for the default data folder
    std::string contentDir = HM_CONTENT_DIR;  // data tables and scenes
    int64_t clockOffsetSeconds = 0;           // shifts the wall clock (offline progress, daily rewards)
    std::string lang;                         // "en" or "vi"; empty: the system's language
    bool memoryStore = false;                 // keep nothing across runs
    bool silentAudio = true;                  // no audio device: plays are only recorded
    std::string backend;                      // the backend's address; empty: the one in services.json
    std::string ads = "house";  // house: our own advertisements; none: never one; failing: every load fails
};

// Wires the game into a World: the wall clock's offset, the language override, the audio system,
// the saved-state store (committed every frame, synced at pause and quit), the data tables, the
// service settings (content/services.json, then services.json in the data folder) and the three scenes;
// then asks for the boot scene, which loads at the next step and takes the game to the farm.
// Returns false, with the loader's messages written to errors, when the content cannot be played.
bool InstallGame(World& world, const GameOptions& options, std::ostream& errors);

// The options of the last InstallGame, for the parts of the game that honour them (the language).
const GameOptions& InstalledGameOptions();

}  // namespace hm
