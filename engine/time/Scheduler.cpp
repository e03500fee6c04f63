/*
 * Holds delayed calls and timers in one deque and counts them down once per Tick. Invoke and
 * StartTimer both fill an Entry and pass it to Add. Cancelling, disposing or losing the owner only
 * marks an entry dead, and the end of Tick erases the dead ones. That split keeps references and
 * positions steady while callbacks add or cancel entries in the middle of a pass.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace hm {
namespace {

// Ids are unique across Worlds, so a handle kept from an earlier World never names a new timer.
uint64_t NextId() {
    static uint64_t id = 0;
    return ++id;
}

}  // namespace

void Scheduler::Add(Entry entry) {
    entry.id = NextId();
    entry.dead = false;
    // Lets Tick ignore the frame of creation, so even a zero delay waits for a later frame.
    entry.startFrame = Time::frameCount();
    // Ids only grow, so appending keeps entries_ in the order Find's binary search needs.
    entries_.push_back(std::move(entry));
}

void Scheduler::Invoke(Component* owner, std::string name, float delay, float repeatRate,
                       std::function<void()> call) {
    if (!owner || !call) return;
    Entry e{};
    e.isTimer = false;
    e.ownerKind = OwnerKind::Component;
    e.binding = TimerBinding::Lifetime;
    e.owner = owner;
    e.remaining = delay;
    e.period = repeatRate;
    e.name = std::move(name);
    e.call = std::move(call);
    Add(std::move(e));
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
    for (Entry& e : entries_)
        if (!e.isTimer && !e.dead && e.owner.Get() == owner && (name.empty() || e.name == name))
            e.dead = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // Without the test of owner, a null argument would match calls whose own owner reference
        // has become null.
        return !e.isTimer && !e.dead && owner && e.owner.Get() == owner && (name.empty() || e.name == name);
    });
}

TimerHandle Scheduler::StartTimer(float delay, float period, Object* owner, std::function<void()> callback,
                                  TimerOptions options) {
    if (!callback) return {};
    Entry e{};
    e.isTimer = true;
    e.unscaled = options.unscaled;
    e.binding = options.binding;
    e.owner = owner;
    // Settled once here so that OwnerOk can static_cast to the right type.
    e.ownerKind = !owner                             ? OwnerKind::None
                  : dynamic_cast<Component*>(owner)  ? OwnerKind::Component
                  : dynamic_cast<GameObject*>(owner) ? OwnerKind::GameObject
                                                     : OwnerKind::None;
    e.remaining = delay;
    e.period = period;
    e.call = std::move(callback);
    Add(std::move(e));
    return TimerHandle(entries_.back().id);
}

// Also returns entries already marked dead, since those stay until Tick erases them; IsActive
// tests for that itself.
const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void Scheduler::Dispose(const TimerHandle& handle) {
    if (const Entry* e = Find(handle.id_)) const_cast<Entry*>(e)->dead = true;
}

bool Scheduler::IsActive(const TimerHandle& handle) const {
    const Entry* e = Find(handle.id_);
    return e && !e->dead && OwnerOk(*e);
}

size_t Scheduler::pendingCount() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(),
                                [this](const Entry& e) { return !e.dead && OwnerOk(e); }));
}

bool Scheduler::OwnerOk(const Entry& e) const {
    if (e.ownerKind == OwnerKind::None) return true;
    const Object* o = e.owner.Get();
    if (!o) return false;
    if (e.binding == TimerBinding::Lifetime) return true;
    if (e.ownerKind == OwnerKind::Component) return static_cast<const Component*>(o)->isActiveAndEnabled();
    return static_cast<const GameObject*>(o)->activeInHierarchy();
}

void Scheduler::OnOwnerDisabled(const Object* owner) {
    for (Entry& e : entries_)
        if (!e.dead && e.binding == TimerBinding::EnabledState && e.owner.Get() == owner) e.dead = true;
}

void Scheduler::Tick() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    // Entries added by callbacks in this pass start counting next frame anyway.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];  // stays put: the deque only grows at the back during the pass
        if (e.dead) continue;
        if (!OwnerOk(e)) {
            e.dead = true;
            continue;
        }
        if (frame <= e.startFrame) continue;
        e.remaining -= e.unscaled ? unscaled : scaled;
        // A long frame is caught up with several calls: with 0.1 left, a period of 0.5 and a step
        // of 1.2, remaining goes from -1.1 to -0.6, -0.1 and 0.4, which makes three calls.
        while (!e.dead && e.remaining <= kTimeSlack) {
            // State is updated before the call, so a one-shot entry already reads as inactive
            // inside its callback and does not fire again if that throws.
            if (e.period < 0.0)
                e.dead = true;
            else
                e.remaining = e.period > 0.0 ? e.remaining + e.period : 0.0;
            e.call();
            // The callback may have destroyed or disabled the owner, which must end the catch-up
            // at once.
            if (!e.dead && !OwnerOk(e)) e.dead = true;
            if (e.period <= 0.0) break;  // every-frame entries fire once per frame
        }
    }
    // remove_if keeps the survivors in order, so the ids stay sorted.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

}  // namespace hm
