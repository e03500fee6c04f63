#pragma once

#include <cstdint>

namespace hm {

enum class StatusCustomer : int32_t {
    DistributionOder = 0,  // choosing the request
    Move = 1,              // walking to the waiting spot
    WaitOder = 2,          // waiting
    Pay = 3,               // paying
    GoHome = 4,            // walking away
};

}  // namespace hm
