#pragma once

#include <string>

namespace hm {

// One step of the tutorial chain; its id is its row.
struct Mission {
    std::string name;  // designer label, never shown
    int idLanguage = 0;
    int CountNeed = 1;
    std::string icon;    // emoji code point in hex
    float reward = 0;    // gold paid on completion
    int idProduct = -1;  // the product the step makes or hands over; -1 for none
};

}  // namespace hm
