#pragma once

#include "engine/core/Component.h"

namespace hm {

// The 30-minute double-experience boost. boostActive is set while a boost runs; the experience
// handler doubles every gain while it is set.
class SpecialCountdown : public Component {
public:
    static inline bool boostActive = false;
};

}  // namespace hm
