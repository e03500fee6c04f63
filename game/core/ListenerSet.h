#pragma once

#include <functional>
#include <vector>

#include "game/core/EventDispatcher.h"

namespace hm::Observer {

// The bus listeners of one object, removed together: an object adds its handlers in OnEnable and
// clears the set in OnDisable, and whatever is still registered when the set dies goes with it.
//   listeners_.Add<EventID::OnChangeGold, &UIMain::OnChangeGold>(this);  // OnEnable
//   listeners_.Clear();                                                    // OnDisable
class ListenerSet {
public:
    ListenerSet() = default;
    ~ListenerSet() { Clear(); }
    ListenerSet(const ListenerSet&) = delete;
    ListenerSet& operator=(const ListenerSet&) = delete;

    template <EventID E, auto Method, class T>
    void Add(T* target) {
        const EventCallback<E> callback = EventCallback<E>::template Bind<Method>(target);
        EventDispatcher::Instance()->RegisterListener(callback);
        removals_.push_back([callback] {
            // With no bus alive (the run is shutting down) there is nothing to remove from.
            if (EventDispatcher::HasInstance()) EventDispatcher::Instance()->RemoveListener(callback);
        });
    }

    // Removes every listener added since the last Clear.
    void Clear() {
        for (const std::function<void()>& remove : removals_) remove();
        removals_.clear();
    }

    bool empty() const { return removals_.empty(); }

private:
    std::vector<std::function<void()>> removals_;
};

}  // namespace hm::Observer
