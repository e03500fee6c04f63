#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventCallback.h"
#include "game/core/EventID.h"
#include "game/core/EventParam.h"

namespace hm::Observer {

// The game's publish/subscribe bus, one per run. Posting is synchronous: when PostEvent returns
// every listener has run, in registration order. A listener may post further events and may
// register or remove listeners while a post is running: listeners added during a post wait for the
// next one, a listener removed during a post is not called by it any more, and every other
// listener of that post runs exactly once. Posting never allocates.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class EventDispatcher : public Component {
public:
    static constexpr const char* kObjectName = "Singleton - EventDispatcher";

    // The first bus made becomes the instance at once, before its Awake (a scene's objects wake
    // only once the whole scene is built).
    EventDispatcher();

    // The live bus; when there is none, a new object holding one is made in the current scene.
    static EventDispatcher* Instance();
    static bool HasInstance();

    // Registering the same callback twice makes it run twice per post.
    template <EventID E>
    void RegisterListener(EventCallback<E> callback) {
        Register(E, callback.erased());
    }
    template <EventID E, auto Method, class T>
    void RegisterListener(T* target) {
        Register(E, EventCallback<E>::template Bind<Method>(target).erased());
    }

    // Removes the last registration equal to callback; the event keeps its entry even when no
    // listener is left (the next post of it drops the entry).
    template <EventID E>
    void RemoveListener(EventCallback<E> callback) {
        Remove(E, callback.erased());
    }
    template <EventID E, auto Method, class T>
    void RemoveListener(T* target) {
        Remove(E, EventCallback<E>::template Bind<Method>(target).erased());
    }

    template <EventID E, class P>
    requires Postable<E, P>
    void PostEvent(P&& param) {
        using T = EventParamT<E>;
        if constexpr (std::is_same_v<std::remove_cvref_t<P>, T>) {
            Post(E, &param);
        } else {
            const T value(std::forward<P>(param));
            Post(E, &value);
        }
    }
    template <EventID E>
    requires PostableWithoutParam<E>
    void PostEvent() {
        if constexpr (std::is_void_v<EventParamT<E>>) {
            Post(E, nullptr);
        } else {
            const EventParamT<E> none = nullptr;
            Post(E, &none);
        }
    }

    void ClearAllListener();

    // Whether the event has an entry (it gets one at its first registration).
    bool HasKey(EventID id) const;
    int ListenerCount(EventID id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    using Erased = Delegate<void(const void*)>;

    // The listeners of one event, in registration order. Entries removed while the event is being
    // posted are blanked and swept once the outermost post of it returns.
    struct Slot {
        std::vector<Erased> callbacks;
        int liveCount = 0;
        int posting = 0;
        bool present = false;
        bool blanks = false;
    };

    void Register(EventID id, const Erased& callback);
    void Remove(EventID id, const Erased& callback);
    void Post(EventID id, const void* param);
    static void Sweep(Slot& slot);

    std::array<Slot, kEventIDCount> _listeners;

    static inline Ref<EventDispatcher> s_instance;
};

}  // namespace hm::Observer
