#pragma once

#include <vector>

namespace hm {

// Order generation at one level (row = level - 1).
struct DataOder {
    std::vector<float> percentProduct;  // per possible line: chance 0-100 that it is present
    int CountOder = 0;                  // orders on the board
};

}  // namespace hm
