#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace hm {

class Component;

// Runs the World's routines, once per frame after Update. A routine belongs to a component (or
// to nobody when started with a null owner) and ends when the owner is disabled or destroyed:
// the owner is checked before and after every resumption. Stopping a routine destroys its frame
// and every nested frame below it. A routine may stop itself or any other routine from inside;
// a running routine that is stopped finishes its current step and is then destroyed.
class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait, like Unity's StartCoroutine. An owner that
    // is disabled or inactive in the hierarchy gets nothing started and an empty handle back;
    // one inside its Awake may start routines.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    // Called when the owner is disabled or destroyed.
    void StopAll(const Component* owner);
    void Tick();

    size_t runningCount() const;
    bool IsRunning(const RoutineHandle& handle) const;

private:
    struct Task {
        detail::RoutineWait wait;
        Routine::Handle root;
        Ref<Component> owner;
        uint32_t slot = 0;
        uint32_t generation = 1;
        bool inUse = false;
        bool owned = false;
        bool running = false;  // being resumed right now (or its wait predicate called)
        bool stopRequested = false;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    static bool Runnable(const Component& c);
    bool OwnerOk(const Task& t) const;
    bool Ready(Task& t);
    void Resume(Task& t);
    void Finish(Task& t);
    void RequestStop(Task& t);
    void Compact();

    std::deque<Task> tasks_;  // a deque: records keep their address while new routines start
    std::vector<uint32_t> freeSlots_;
    std::vector<Entry> order_;  // start order; stale entries are skipped and compacted away
    uint64_t serial_;
};

}  // namespace hm
