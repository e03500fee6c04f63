/*
 * Holds the mission rows; a mission's id is its index.
 */
#pragma once

#include <vector>

#include "game/core/data/Mission.h"

namespace hm {

struct DataMission {
    std::vector<Mission> listMission;
};

}  // namespace hm
