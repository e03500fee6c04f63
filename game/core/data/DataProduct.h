/*
 * Holds the product rows; a product's id is its index.
 */
#pragma once

#include <vector>

#include "game/core/data/ItemProduct.h"

namespace hm {

struct DataProduct {
    std::vector<ItemProduct> listProduct;
};

}  // namespace hm
