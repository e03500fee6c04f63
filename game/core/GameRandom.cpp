/*
 * Hands out seeds from one process-wide generator while it is seeded, and from the system's random
 * device otherwise.
 */
#include "game/core/GameRandom.h"

#include <random>

namespace hm {

namespace {

std::optional<std::mt19937> seeded;

}  // namespace

void GameRandom::Seed(std::optional<uint32_t> seed) {
    if (seed)
        seeded.emplace(*seed);
    else
        seeded.reset();
}

uint32_t GameRandom::NextSeed() {
    if (seeded) return uint32_t((*seeded)());
    return std::random_device{}();
}

}  // namespace hm
