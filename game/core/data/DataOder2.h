#pragma once

namespace hm {

// Scales of the order at one board position (row = position).
struct DataOder2 {
    int Mutiplier = 0;
    float exp = 0;
};

}  // namespace hm
