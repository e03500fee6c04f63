/*
 * Keeps one list of callbacks per event and runs it on each post, with a single live bus reached
 * through s_instance. Listeners may change a list while it is being posted, so the posting count
 * decides whether entries are erased at once or only blanked. The outermost post then sweeps the
 * blanks when it ends.
 */
#include "game/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace hm::Observer {

EventDispatcher::EventDispatcher() {
    if (!s_instance) s_instance = this;
}

EventDispatcher* EventDispatcher::Instance() {
    if (EventDispatcher* live = s_instance.Get()) return live;
    return GameObject::Create(kObjectName)->AddComponent<EventDispatcher>();
}

bool EventDispatcher::HasInstance() {
    return bool(s_instance);
}

void EventDispatcher::Awake() {
    EventDispatcher* live = s_instance.Get();
    if (live && live != this) {
        // A second bus: the first one and its listeners stay.
        Destroy(gameObject());
        return;
    }
    s_instance = this;
}

void EventDispatcher::OnDestroy() {
    // A discarded second bus also ends up here and must not reset the instance that belongs to the
    // first.
    if (s_instance.Get() != this) return;
    ClearAllListener();
    s_instance = nullptr;
}

void EventDispatcher::Register(EventID id, const Erased& callback) {
    if (!callback) return;
    Slot& slot = _listeners[size_t(id)];
    slot.present = true;
    slot.callbacks.push_back(callback);
    ++slot.liveCount;
}

void EventDispatcher::Remove(EventID id, const Erased& callback) {
    Slot& slot = _listeners[size_t(id)];
    if (!slot.present) return;
    auto last = std::find(slot.callbacks.rbegin(), slot.callbacks.rend(), callback);
    if (last == slot.callbacks.rend()) return;
    --slot.liveCount;
    // Erasing here would shift later entries under the index of a running post, which would then
    // skip a listener. A blank keeps every position.
    if (slot.posting > 0) {
        *last = Erased();
        slot.blanks = true;
    } else {
        slot.callbacks.erase(std::next(last).base());
    }
}

void EventDispatcher::Post(EventID id, const void* param) {
    Slot& slot = _listeners[size_t(id)];
    if (!slot.present) return;
    if (slot.liveCount == 0) {
        // An entry whose listeners are all gone is dropped by the next post.
        slot.present = false;
        // A post further out may still be stepping through these entries by index, so the clearing
        // is then left to its sweep.
        if (slot.posting == 0) slot.callbacks.clear();
        return;
    }
    // The destructor lowers the count even if a listener throws, and nested posts of the same
    // event leave the sweep to the outermost one.
    struct PostScope {
        Slot& slot;
        explicit PostScope(Slot& s) : slot(s) { ++slot.posting; }
        ~PostScope() {
            if (--slot.posting == 0 && slot.blanks) Sweep(slot);
        }
    } scope(slot);
    // Only the listeners present when the post began; by index, since a nested registration may
    // move the list.
    const size_t count = slot.callbacks.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied because the listener may register another one, and the growing vector would move
        // the entry during its own call.
        const Erased callback = slot.callbacks[i];
        if (callback.IsAlive()) callback(param);
    }
}

void EventDispatcher::Sweep(Slot& slot) {
    std::erase_if(slot.callbacks, [](const Erased& c) { return !c; });
    slot.blanks = false;
}

void EventDispatcher::ClearAllListener() {
    for (Slot& slot : _listeners) {
        slot.present = false;
        slot.liveCount = 0;
        if (slot.posting > 0) {
            // The size must stay the same, since a running post fixed its count beforehand.
            std::fill(slot.callbacks.begin(), slot.callbacks.end(), Erased());
            slot.blanks = true;
        } else {
            slot.callbacks.clear();
        }
    }
}

bool EventDispatcher::HasKey(EventID id) const {
    return _listeners[size_t(id)].present;
}

int EventDispatcher::ListenerCount(EventID id) const {
    return _listeners[size_t(id)].liveCount;
}

}  // namespace hm::Observer
