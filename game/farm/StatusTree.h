#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hm {

// A fruit tree's state, saved by name.
enum class StatusTree : int32_t {
    growing = 0,
    havest = 1,  // ripe: the fruit hangs on the tree
};

// "growing", "havest".
std::string_view StatusTreeName(StatusTree status);
// The status of that exact name, or none.
std::optional<StatusTree> ParseStatusTree(std::string_view name);

}  // namespace hm
