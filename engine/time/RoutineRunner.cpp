/*
 * Keeps a pool of coroutine tasks and steps the live ones once per pass. Start takes over a
 * routine's frame, puts it in a free or new slot and runs it to its first wait; the awaiters
 * record that wait in the task, and Tick asks Ready about it before calling Resume. While the
 * runner lives, endings go through Finish, which raises the slot's generation so that old handles
 * and order entries stop matching.
 */
#include "engine/time/RoutineRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace hm {
namespace {

// Counts from 1, so an empty RoutineHandle, whose runner is 0, matches no runner.
uint64_t NextRunnerSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    return World::HasCurrent() && World::Current().routines().IsRunning(*this);
}

RoutineRunner::RoutineRunner() : serial_(NextRunnerSerial()) {
    order_.reserve(256);
    freeSlots_.reserve(256);
}

RoutineRunner::~RoutineRunner() {
    for (Task& t : tasks_) {
        if (!t.inUse) continue;
        // Marked unused before the frame goes, so destructors run by destroy see the routine as
        // ended.
        t.inUse = false;
        std::exchange(t.root, {}).destroy();
    }
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && !Runnable(*owner)) {
        h.destroy();
        return {};
    }
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(tasks_.size());
        tasks_.emplace_back().slot = slot;
    }
    Task& t = tasks_[slot];
    t.inUse = true;
    t.owned = owner != nullptr;
    t.owner = owner;
    t.running = false;
    t.stopRequested = false;
    t.root = h;
    t.wait = {};
    t.wait.leaf = h;
    // The awaiters write through this pointer, so a Task must not move while its coroutine lives.
    h.promise().wait = &t.wait;
    order_.push_back({slot, t.generation});
    // Taken before Resume, since a routine that ends in its first step has its generation raised
    // there: a handle for generation 1 then meets 2 and reads as not running.
    const RoutineHandle handle(serial_, slot, t.generation);
    Resume(t);
    return handle;
}

bool RoutineRunner::IsRunning(const RoutineHandle& handle) const {
    if (handle.runner_ != serial_ || handle.slot_ >= tasks_.size()) return false;
    const Task& t = tasks_[handle.slot_];
    return t.inUse && t.generation == handle.generation_ && !t.stopRequested;
}

size_t RoutineRunner::runningCount() const {
    return size_t(std::count_if(tasks_.begin(), tasks_.end(),
                                [](const Task& t) { return t.inUse && !t.stopRequested; }));
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    if (!IsRunning(handle)) return;
    RequestStop(tasks_[handle.slot_]);
}

void RoutineRunner::StopAll(const Component* owner) {
    if (!owner) return;
    for (Task& t : tasks_)
        if (t.inUse && t.owned && !t.stopRequested && t.owner.Get() == owner) RequestStop(t);
}

void RoutineRunner::RequestStop(Task& t) {
    // A routine cannot destroy the frame it is executing in: it finishes its current step first.
    if (t.running)
        t.stopRequested = true;
    else
        Finish(t);
}

bool RoutineRunner::OwnerOk(const Task& t) const {
    if (!t.owned) return true;
    const Component* c = t.owner.Get();
    return c && Runnable(*c);
}

bool RoutineRunner::Runnable(const Component& c) {
    // isActiveAndEnabled, but also true inside Awake, before the component goes live: a routine
    // started there must survive its first step. Disabling and destroying stop routines anyway.
    return c.isActiveAndEnabled() || (c.enabled() && c.gameObject()->activeInHierarchy());
}

bool RoutineRunner::Ready(Task& t) {
    detail::RoutineWait& w = t.wait;
    const bool laterFrame = Time::frameCount() > w.suspendFrame;
    switch (w.kind) {
        case detail::WaitKind::NextFrame:
            return laterFrame;
        case detail::WaitKind::Seconds:
            if (!laterFrame) return false;
            // With 0.5 seconds to wait and frames of 0.25, two later frames bring remaining to
            // 0.25 and then 0; the frame of the suspension takes nothing off.
            w.remaining -= double(Time::deltaTime());
            return w.remaining <= kTimeSlack;
        case detail::WaitKind::SecondsUnscaled:
            if (!laterFrame) return false;
            w.remaining -= double(Time::unscaledDeltaTime());
            return w.remaining <= kTimeSlack;
        case detail::WaitKind::Until: {
            if (!laterFrame) return false;
            t.running = true;  // the predicate may stop this very routine
            const bool done = (*w.until)();
            t.running = false;
            return done;
        }
        case detail::WaitKind::Handle:
            return !IsRunning(w.awaited);
    }
    return false;
}

void RoutineRunner::Resume(Task& t) {
    t.running = true;
    // Resumes the innermost frame; when a nested routine ends, its final awaiter passes control to
    // the caller within this same call. An exception does not leave resume: the promise keeps it,
    // and Finish rethrows the root's.
    t.wait.leaf.resume();
    t.running = false;
    if (t.root.done() || t.stopRequested || !OwnerOk(t)) Finish(t);
}

void RoutineRunner::Finish(Task& t) {
    const Routine::Handle root = std::exchange(t.root, {});
    // Copied out because the promise dies with the frame.
    const std::exception_ptr error = root.promise().error;
    t.inUse = false;
    t.stopRequested = false;
    t.owner = nullptr;
    ++t.generation;
    // Destroying the frame runs the routine's destructors, which may start or stop routines;
    // the slot is free for reuse only afterwards.
    root.destroy();
    freeSlots_.push_back(t.slot);
    if (error) std::rethrow_exception(error);
}

void RoutineRunner::Tick() {
    // Compacts even when Finish rethrows a routine's error out of the pass; the routines after it
    // then wait for the next Tick.
    struct CompactOnExit {
        RoutineRunner* runner;
        ~CompactOnExit() { runner->Compact(); }
    } compactOnExit{this};

    // Routines started during this pass already ran to their first wait.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, since a routine started during the pass may grow order_ and move its elements.
        const Entry e = order_[i];
        Task& t = tasks_[e.slot];
        if (!t.inUse || t.generation != e.generation || t.running) continue;
        if (t.stopRequested || !OwnerOk(t)) {
            Finish(t);
            continue;
        }
        const bool ready = Ready(t);
        // Checked again because the wait predicate may have disabled the owner or stopped this
        // routine, which only sets the flag while running is true.
        if (t.stopRequested || !OwnerOk(t)) {
            Finish(t);
            continue;
        }
        if (ready) Resume(t);
    }
}

void RoutineRunner::Compact() {
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](const Entry& e) {
                                    const Task& t = tasks_[e.slot];
                                    return !t.inUse || t.generation != e.generation;
                                }),
                 order_.end());
}

}  // namespace hm
