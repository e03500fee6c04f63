#pragma once

#include <cstdint>

namespace hm {

// What the farmer is doing; the value names are also the animator's trigger names.
enum class StatusPlayer : int32_t {
    none = 0,
    free = 1,
    gieohat = 2,   // sowing
    thuhoach = 3,  // harvesting
    tuoinuoc = 4,  // watering
};

}  // namespace hm
