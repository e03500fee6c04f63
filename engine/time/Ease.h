#pragma once

namespace hm {

// Easing curves for tweens: each maps normalised time 0..1 to progress, 0 at 0 and 1 at 1.
// OutBack and OutElastic overshoot on the way. OutQuad is the default of every tween.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, OutBounce, OutElastic };

float EaseValue(Ease ease, float t);

}  // namespace hm
