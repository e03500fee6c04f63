#pragma once

#include <array>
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
    // The model placed in the room, one of kDecoModels, in its main colour.
    std::string model;
    std::uint32_t color = 0;  // 0xRRGGBB
};

// The furniture the room scene knows how to build (game/prefabs/DecoModels.h).
inline constexpr std::array<const char*, 20> kDecoModels = {
    "sofa",      "television", "armchair", "pottedPlant", "bed",          "teddy",   "mirror",
    "nightLamp", "stove",      "teapot",   "diningTable", "clock",        "bathtub", "shower",
    "toilet",    "rubberDuck", "globe",    "bookshelf",   "computerDesk", "painting"};

}  // namespace hm
