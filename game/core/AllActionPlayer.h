#pragma once

#include <cstdint>

namespace hm {

// The buttons of the action panel.
enum class AllActionPlayer : int32_t {
    None = 0,
    Seed = 1,
    Water = 2,
    Harvest = 3,
    HarvestAds = 4,
    AnimalEat = 5,
    AnimalHarvest = 6,
    ReduceTimeAnimalGem = 7,
    ReduceTimeAnimalAds = 8,
    HarvestTree = 9,
    ReduceTimeFruitGem = 10,
    ReduceTimeFruitAds = 11,
};

}  // namespace hm
