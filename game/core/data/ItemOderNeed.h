#pragma once

namespace hm {

// One line of an order.
struct ItemOderNeed {
    int idProduct = 0;
    int countCurrent = 0;
    int countNeed = 1;
};

}  // namespace hm
