/*
 * Forwards timer calls to the current World's scheduler; handles hold just an id, and with no
 * current World they read as inactive and Dispose does nothing.
 */
#include "engine/time/Timer.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/time/Scheduler.h"

namespace hm {

void TimerHandle::Dispose() {
    if (id_ && World::HasCurrent()) World::Current().scheduler().Dispose(*this);
}

bool TimerHandle::IsActive() const {
    return id_ && World::HasCurrent() && World::Current().scheduler().IsActive(*this);
}

TimerHandle Timer::Interval(float period, Object* owner, std::function<void()> callback,
                            TimerOptions options) {
    // A negative period becomes 0, which keeps it apart from the -1 that Once passes as its
    // period.
    const float p = period > 0.f ? period : 0.f;
    return World::Current().scheduler().StartTimer(p, p, owner, std::move(callback), options);
}

TimerHandle Timer::Once(float delay, Object* owner, std::function<void()> callback, TimerOptions options) {
    return World::Current().scheduler().StartTimer(delay, -1.f, owner, std::move(callback), options);
}

}  // namespace hm
