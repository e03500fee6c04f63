/*
 * Converts an animal pen's state to and from its saved name. Parsing compares against
 * StatusAnimalName, so the spelling of each name stands in one place.
 */
#include "game/farm/StatusAnimal.h"

namespace hm {

std::string_view StatusAnimalName(StatusAnimal status) {
    switch (status) {
        case StatusAnimal::hungry:
            return "hungry";
        case StatusAnimal::grow:
            return "grow";
        case StatusAnimal::harvest:
            return "harvest";
    }
    // Reached only by a number that matches no enumerator.
    return "hungry";
}

std::optional<StatusAnimal> ParseStatusAnimal(std::string_view name) {
    // A new state must be added to this list too, or its name would not parse.
    for (StatusAnimal s : {StatusAnimal::hungry, StatusAnimal::grow, StatusAnimal::harvest})
        if (name == StatusAnimalName(s)) return s;
    return std::nullopt;
}

}  // namespace hm
