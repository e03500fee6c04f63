/*
 * Advances the static clock values once per frame and swaps deltaTime for the fixed step on
 * request.
 */
#include "engine/time/Time.h"

namespace hm {

void Time::BeginFrame(float unscaledDelta) {
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::SetFixedStepActive(bool active) {
    if (active) {
        // There is one saved value, so calls must alternate: activating twice would overwrite the
        // frame's delta with the fixed step.
        savedDeltaTime_ = deltaTime_;
        deltaTime_ = fixedDeltaTime_;
    } else {
        deltaTime_ = savedDeltaTime_;
    }
}

void Time::Reset() {
    deltaTime_ = savedDeltaTime_ = time_ = unscaledDeltaTime_ = unscaledTime_ = 0.f;
    timeScale_ = 1.f;
    frameCount_ = 0;
    targetFrameRate_ = -1;
}

}  // namespace hm
