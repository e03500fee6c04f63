#pragma once

#include <cstdint>
#include <string>

namespace hm {

// One product of the catalogue; its id everywhere in the game is its row in the list.
struct ItemProduct {
    std::string name;  // designer label, never shown
    int idLanguage = 0;
    float price = 0;
    std::string icon;  // emoji code point in hex, e.g. "1F33E"
    float exp = 0;
    int levelUnlock = 1;
    float percent = 0;      // weight in the random choice of orders and customers
    float timeProduce = 0;  // seconds; cut to whole seconds at boot
    int Quantity = 1;
    // The produce object and its fly-to-HUD particles are built from a primitive shape and a flat colour.
    std::string mesh;
    std::uint32_t mat_product = 0;  // 0xRRGGBB
};

}  // namespace hm
