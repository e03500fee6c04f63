/*
 * Converts a recipe's state to and from its saved name. The parser tries each state through
 * StatusMachineName, so both directions share one set of spellings.
 */
#include "game/farm/StatusMachine.h"

namespace hm {

std::string_view StatusMachineName(StatusMachine status) {
    switch (status) {
        case StatusMachine::none:
            return "none";
        case StatusMachine::wait:
            return "wait";
        case StatusMachine::inProduce:
            return "inProduce";
        case StatusMachine::harvest:
            return "harvest";
    }
    // A number outside the enum is named as idle.
    return "none";
}

std::optional<StatusMachine> ParseStatusMachine(std::string_view name) {
    // A state left out of this list could be saved but not read back.
    for (StatusMachine s :
         {StatusMachine::none, StatusMachine::wait, StatusMachine::inProduce, StatusMachine::harvest})
        if (name == StatusMachineName(s)) return s;
    return std::nullopt;
}

}  // namespace hm
