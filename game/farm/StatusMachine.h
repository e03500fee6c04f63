#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hm {

// One recipe's state on its machine, saved by name.
enum class StatusMachine : int32_t {
    none = 0,       // idle: may be started
    wait = 1,       // queued; its materials are already taken
    inProduce = 2,  // running
    harvest = 3,    // done: the output waits on the machine to be collected
};

// "none", "wait", "inProduce", "harvest".
std::string_view StatusMachineName(StatusMachine status);
// The status of that exact name, or none.
std::optional<StatusMachine> ParseStatusMachine(std::string_view name);

}  // namespace hm
