/*
 * Computes easing curves as closed formulas of t, with both ends pinned to exactly 0 and 1 before
 * a curve is chosen.
 */
#include "engine/time/Ease.h"

#include <cmath>
#include <numbers>

namespace hm {
namespace {

// Four parabolas that meet at 1: n equals d squared, so at t = 1/d the second gives 7.5625 *
// (0.5/2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends need pinning because OutElastic's formula gives about 1.0005 at t = 1.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.f;
            const float u = t - 1.f;
            // Starts at 1 - c3 + c1 = 0 and peaks near 1.1 at about t = 0.58.
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutElastic: {
            // Period 0.3 of the whole length, amplitude 1.
            constexpr float c = 2.f * std::numbers::pi_v<float> / 3.f;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c) + 1.f;
        }
    }
    return t;
}

}  // namespace hm
