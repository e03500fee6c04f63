#pragma once

#include <cstdint>

namespace hm {

// The kinds of characters that carry goods around the farm. Only the farmer exists so far.
enum class TypeCarrier : int32_t {
    MainPlayer = 0,
    StaffFarmer = 1,
    StaffMiniMart = 2,
    StaffMachine = 3,
    StaffTree = 4,
};

}  // namespace hm
