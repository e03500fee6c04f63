/*
 * Truncates production times in place; the content loader uses the same WholeSeconds to check
 * times beforehand.
 */
#include "game/core/data/ConfigTimeAllProduct.h"

#include <cmath>

namespace hm {

float WholeSeconds(float timeProduce) {
    return std::trunc(timeProduce);
}

void Config_TimeAllProduct(DataProduct& dataProduct) {
    for (ItemProduct& product : dataProduct.listProduct)
        product.timeProduce = WholeSeconds(product.timeProduce);
}

}  // namespace hm
