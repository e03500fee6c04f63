#pragma once

#include <cstdint>

namespace hm {

// Frame times of 1/60 s added up in float land a hair off whole seconds; waits, timers, tweens
// and the fixed steps allow this much, so a one-second wait, period or tween takes exactly sixty
// frames.
inline constexpr double kTimeSlack = 1e-6;

// The frame clock. The World advances it once per frame; scaled values follow timeScale, the
// unscaled twins ignore it. Game code reads it, only the World and tests write it.
class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float time() { return time_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float unscaledTime() { return unscaledTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    static int64_t frameCount() { return frameCount_; }
    // Frames per second the main loop aims for; 0 or less means as fast as vsync allows.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the World at the start of each frame.
    static void BeginFrame(float unscaledDelta);
    // Inside a fixed step, deltaTime reads as the fixed step.
    static void SetFixedStepActive(bool active);
    static void Reset();

private:
    static inline float deltaTime_ = 0.f;
    static inline float savedDeltaTime_ = 0.f;
    static inline float time_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline float unscaledTime_ = 0.f;
    static inline float fixedDeltaTime_ = 1.f / 50.f;
    static inline float timeScale_ = 1.f;
    static inline int64_t frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
};

}  // namespace hm
