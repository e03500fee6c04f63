#pragma once

#include <cstdint>
#include <functional>

namespace hm {

class Object;

// What ends a timer besides Dispose: the owner's destruction, or its leaving the enabled state
// (a component disabled, or an object deactivated in the hierarchy). Ended timers stay ended.
enum class TimerBinding { Lifetime, EnabledState };

struct TimerOptions {
    // Real time: the main-thread clock that keeps going while Time::timeScale() is 0.
    bool unscaled = false;
    TimerBinding binding = TimerBinding::Lifetime;
};

// A disposable subscription to a timer. Copies name the same timer; an empty handle is inactive.
class TimerHandle {
public:
    TimerHandle() = default;
    void Dispose();
    bool IsActive() const;
    bool operator==(const TimerHandle&) const = default;

private:
    friend class Scheduler;
    explicit TimerHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

// Interval and one-shot timers on the current World's scheduler, ticking on the main thread
// after routines. Counting starts with the frame after the call; a frame longer than the period
// delivers every tick it covers. A null owner binds the timer to nothing: it runs until disposed.
class Timer {
public:
    // First call one period after the start, then every period (a period of 0 or less: every frame).
    static TimerHandle Interval(float period, Object* owner, std::function<void()> callback,
                                TimerOptions options = {});
    static TimerHandle Once(float delay, Object* owner, std::function<void()> callback,
                            TimerOptions options = {});
};

}  // namespace hm
