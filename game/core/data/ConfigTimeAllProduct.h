#pragma once

#include "game/core/data/DataProduct.h"

namespace hm {

// A production time as the game uses it: truncated toward zero to whole seconds (12.9 gives 12).
float WholeSeconds(float timeProduce);

// Cuts every product's timeProduce to whole seconds, in memory only.
void Config_TimeAllProduct(DataProduct& dataProduct);

}  // namespace hm
