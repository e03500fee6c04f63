#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hm {

// An animal pen's state, saved by name.
enum class StatusAnimal : int32_t {
    hungry = 0,   // the animals stand still, waiting to be fed
    grow = 1,     // fed: the animals wander while the yield grows
    harvest = 2,  // the yield lies in the pen, ready to collect
};

// "hungry", "grow", "harvest".
std::string_view StatusAnimalName(StatusAnimal status);
// The status of that exact name, or none.
std::optional<StatusAnimal> ParseStatusAnimal(std::string_view name);

}  // namespace hm
