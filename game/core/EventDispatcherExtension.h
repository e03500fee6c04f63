#pragma once

#include <utility>

#include "engine/core/Object.h"
#include "game/core/EventDispatcher.h"

namespace hm::Observer {

// Posting and listening from any object through the live bus:
//   EventDispatcherExtension::PostEvent<EventID::OnChangeGold>(this);
//   EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, product.exp);
// A component listens through its ListenerSet (ListenerSet.h), which removes what it added.
class EventDispatcherExtension {
public:
    template <EventID E, auto Method, class T>
    static void RegisterListener(T* listener) {
        EventDispatcher::Instance()->RegisterListener(EventCallback<E>::template Bind<Method>(listener));
    }
    template <EventID E, auto Method, class T>
    static void RemoveListener(T* listener) {
        RemoveListener(listener, EventCallback<E>::template Bind<Method>(listener));
    }

    template <EventID E>
    static void RegisterListener(const Object* /*listener*/, EventCallback<E> callback) {
        EventDispatcher::Instance()->RegisterListener(callback);
    }

    // Removal never makes a bus: with none alive (the run is shutting down) there is nothing to
    // remove from.
    template <EventID E>
    static void RemoveListener(const Object* /*listener*/, EventCallback<E> callback) {
        if (EventDispatcher::HasInstance()) EventDispatcher::Instance()->RemoveListener(callback);
    }

    template <EventID E, class P>
    requires Postable<E, P>
    static void PostEvent(const Object* /*listener*/, P&& param) {
        EventDispatcher::Instance()->PostEvent<E>(std::forward<P>(param));
    }

    template <EventID E>
    requires PostableWithoutParam<E>
    static void PostEvent(const Object* /*sender*/) { EventDispatcher::Instance()->PostEvent<E>(); }
};

}  // namespace hm::Observer
