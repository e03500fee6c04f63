#pragma once

#include <cstdint>

namespace hm {

// How a decoration item is obtained; only Gem and Ads have a way to buy them.
enum class TypeUnlockDecoRoom : std::int32_t { Free = 0, Gold = 1, Gem = 2, Ads = 3 };

}  // namespace hm
