#pragma once

#include <cstdint>
#include <string>

#include "game/core/data/TypeUnlockDecoRoom.h"

namespace hm {

// One decoration item of a room; its number is its row in the room.
struct ItemDeco {
    std::string name;  // designer label, never shown
    int id = 0;
    float price = 0;  // gems for Gem items, advertisements to watch for Ads items
    TypeUnlockDecoRoom typeUnlock = TypeUnlockDecoRoom::Gem;
    std::string icon;  // emoji code point in hex
    int levelUnlock = 1;
    float idleGem = 0;  // gems per minute once owned
    // The model placed in the room: a primitive shape with a flat colour.
    std::string mesh;
    std::uint32_t color = 0;  // 0xRRGGBB
};

}  // namespace hm
