#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/rewards/TypeRewardSpin.h"

namespace hm {

class Text;

// One prize sector of the fortune wheel.
struct FortuneWheelSector {
    TypeRewardSpin typeRewardSpin = TypeRewardSpin::Gold;
    Ref<Text> ValueTextObject;  // the amount's label on the wheel; may be empty
    float RewardValue = 100.f;
    float Probability = 100.f;  // relative weight in the draw
    // Runs when the wheel stops on this sector; the wheel's builder points it at RewardCoins.
    std::function<void()> RewardCallback;
};

}  // namespace hm
