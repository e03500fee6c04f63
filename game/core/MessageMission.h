#pragma once

namespace hm {

// Progress towards a mission: count is added when id is the current mission.
struct MessageMission {
    int id = 0;
    int count = 0;
};

}  // namespace hm
