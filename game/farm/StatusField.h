#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hm {

// A crop field's state, saved by name.
enum class StatusField : int32_t {
    free = 0,     // nothing grows; waiting to be sown
    growing = 1,  // every cell planted, the growth countdown runs
    havest = 2,   // ripe
};

// "free", "growing", "havest".
std::string_view StatusFieldName(StatusField status);
// The status of that exact name, or none.
std::optional<StatusField> ParseStatusField(std::string_view name);

}  // namespace hm
