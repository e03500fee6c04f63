#pragma once

#include <cstdint>

namespace hm {

// What a sector of the fortune wheel pays.
enum class TypeRewardSpin : int32_t { Gem = 0, Gold = 1 };

}  // namespace hm
