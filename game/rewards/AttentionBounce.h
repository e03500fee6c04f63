#pragma once

#include "engine/time/Tween.h"

namespace hm {

class Transform;

// The bounce that draws the eye to a button or an offer: up to 1.1 times its size with an
// out-bounce over 0.5 s, then back to 1 over 0.5 s. onBack runs when the second half starts.
namespace AttentionBounce {

inline constexpr float kPeriod = 3.5f;
inline constexpr float kHalfSeconds = 0.5f;
inline constexpr float kScale = 1.1f;

Tween Play(Transform* target, std::function<void()> onBack = nullptr);

}  // namespace AttentionBounce
}  // namespace hm
