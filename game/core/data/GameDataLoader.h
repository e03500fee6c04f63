#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/core/data/GameData.h"

namespace hm {

struct GameDataLoad {
    GameData data;
    // Every problem found, one line each, naming the file, the row and the field.
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
};

// Reads and checks every table under contentDir/data. All files are checked even after a failure,
// so one run lists every problem; the tables are only fit for play when ok().
GameDataLoad LoadGameData(const std::string& contentDir);

// The --check-content run: prints a summary (0) or every problem (1).
int CheckContent(const std::string& contentDir, std::ostream& out);

}  // namespace hm
