/*
 * Draws from one engine shared by every caller and seeded on first use; min must not exceed max.
 */
#include "game/presentation/AnimRandom.h"

#include <random>

#include "game/core/GameRandom.h"

namespace hm::AnimRandom {

float Range(float min, float max) {
    static std::minstd_rand engine{GameRandom::NextSeed()};
    return std::uniform_real_distribution<float>(min, max)(engine);
}

}  // namespace hm::AnimRandom
