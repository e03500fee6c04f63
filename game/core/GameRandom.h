#pragma once

#include <cstdint>
#include <optional>

namespace hm {

// Where every random stream of the game (customers, orders, the wheel, the animals…) takes its
// seed when it is made. Unseeded, each seed is fresh from the system; after Seed(n) the seeds
// follow one fixed sequence, so a run that makes its streams in the same order (the same
// content, the same inputs) draws the same numbers.
class GameRandom {
public:
    static void Seed(std::optional<uint32_t> seed);
    static uint32_t NextSeed();
};

}  // namespace hm
