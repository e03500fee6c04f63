#include "game/presentation/AnimRandom.h"

#include <random>

namespace hm::AnimRandom {

float Range(float min, float max) {
    static std::minstd_rand engine{std::random_device{}()};
    return std::uniform_real_distribution<float>(min, max)(engine);
}

}  // namespace hm::AnimRandom
