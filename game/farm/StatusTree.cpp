/*
 * Converts a fruit tree's state to and from its saved name, the parser reusing the naming
 * function.
 */
#include "game/farm/StatusTree.h"

namespace hm {

std::string_view StatusTreeName(StatusTree status) {
    // Anything other than havest is named "growing".
    return status == StatusTree::havest ? "havest" : "growing";
}

std::optional<StatusTree> ParseStatusTree(std::string_view name) {
    for (StatusTree s : {StatusTree::growing, StatusTree::havest})
        if (name == StatusTreeName(s)) return s;
    return std::nullopt;
}

}  // namespace hm
