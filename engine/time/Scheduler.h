#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/time/Timer.h"

namespace hm {

class Component;
class Object;

// Delayed calls by name (Component::Invoke and friends) and the timers of Timer.h, driven once
// per frame after routines. Delayed calls follow the scaled clock and live as long as their
// component; they never fire for a destroyed one. Callbacks may start, cancel or dispose
// anything, themselves included.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // repeatRate < 0: once; 0: every frame after the first call.
    void Invoke(Component* owner, std::string name, float delay, float repeatRate,
                std::function<void()> call);
    // An empty name means every delayed call of the owner.
    void CancelInvoke(const Component* owner, std::string_view name);
    bool IsInvoking(const Component* owner, std::string_view name) const;

    // period < 0: once after delay. See Timer.h for the rest.
    TimerHandle StartTimer(float delay, float period, Object* owner, std::function<void()> callback,
                           TimerOptions options);
    void Dispose(const TimerHandle& handle);
    bool IsActive(const TimerHandle& handle) const;

    void Tick();
    // Ends the timers bound to this owner's enabled state at once, so one switched off and on
    // again within a frame does not keep its old timer.
    void OnOwnerDisabled(const Object* owner);
    // Delayed calls and timers still waiting to fire.
    size_t pendingCount() const;

private:
    enum class OwnerKind : uint8_t { None, Component, GameObject };
    struct Entry {
        uint64_t id;
        bool isTimer;
        bool unscaled;
        bool dead;
        OwnerKind ownerKind;
        TimerBinding binding;
        Ref<Object> owner;
        int64_t startFrame;
        double remaining;
        double period;
        std::string name;
        std::function<void()> call;
    };

    bool OwnerOk(const Entry& e) const;
    const Entry* Find(uint64_t id) const;
    void Add(Entry entry);

    std::deque<Entry> entries_;  // sorted by id; a deque so a running callback never moves
};

}  // namespace hm
