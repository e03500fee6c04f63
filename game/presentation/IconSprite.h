#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace hm {

// The icon named by an emoji code point written in hex, as the data tables write it ("1F33E");
// nothing for a text that is not one (empty, not hex, or beyond Unicode).
std::optional<Sprite> IconSprite(std::string_view hexCode);

}  // namespace hm
