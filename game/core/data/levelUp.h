#pragma once

#include <string>
#include <vector>

namespace hm {

// Row k of the level table describes level k.
struct levelUp {
    float expNeed = 0;  // experience needed at this level to reach the next one
    int rewardGold = 0;
    int rewardGem = 0;
    std::vector<std::string> UINew;  // icons (emoji code points) of what the level brings
    std::vector<int> idName;         // text rows of their captions, one per icon
    std::string targetCameraView;    // object the camera shows after the popup; empty for none
};

}  // namespace hm
