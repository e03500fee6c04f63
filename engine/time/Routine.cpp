/*
 * Records in the runner's RoutineWait what a suspending coroutine waits for and the frame it began
 * in. Nothing is scheduled here: the runner reads the record on later passes and decides when to
 * resume.
 */
#include "engine/time/Routine.h"

#include "engine/time/Time.h"

namespace hm::detail {

void FrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& w = *h.promise().wait;
    w.kind = WaitKind::NextFrame;
    w.suspendFrame = Time::frameCount();
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& w = *h.promise().wait;
    w.kind = unscaled ? WaitKind::SecondsUnscaled : WaitKind::Seconds;
    w.suspendFrame = Time::frameCount();
    w.remaining = seconds;
}

void UntilAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& w = *h.promise().wait;
    w.kind = WaitKind::Until;
    w.suspendFrame = Time::frameCount();
    // Points into the awaiter, which lives in the suspended coroutine's frame, so it stays valid
    // until that frame resumes or is destroyed.
    w.until = &predicate;
}

void HandleAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& w = *h.promise().wait;
    w.kind = WaitKind::Handle;
    w.suspendFrame = Time::frameCount();
    w.awaited = handle;
}

}  // namespace hm::detail
