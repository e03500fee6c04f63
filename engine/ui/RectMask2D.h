#pragma once

#include "engine/core/Component.h"

namespace hm {

// Clips everything below this element to its rectangle (drawing and touches alike), as the
// viewport of a scrolling list needs.
class RectMask2D final : public Component {};

}  // namespace hm
