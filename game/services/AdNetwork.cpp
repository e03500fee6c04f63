#include "game/services/AdNetwork.h"

#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/time/MainThreadQueue.h"

namespace hm {

void AdNetwork::Deliver(std::function<void()> event) {
    World::Current().mainThread().Post([self = Ref<AdNetwork>(this), event = std::move(event)] {
        if (self.Get()) event();
    });
}

void AdNetwork::Deliver(std::function<void(const std::string&)> Events::*handler, Events& events,
                        const std::string& adUnitId) {
    // The handler is looked up when the event runs (a copy: it may replace itself), so one set or
    // cleared meanwhile is honoured. The events belong to this network, which Deliver checks.
    Deliver([handler, &events, adUnitId] {
        if (const auto h = events.*handler) h(adUnitId);
    });
}

void AdNetwork::Deliver(std::function<void(const std::string&, const Error&)> Events::*handler,
                        Events& events, const std::string& adUnitId, Error error) {
    Deliver([handler, &events, adUnitId, error = std::move(error)] {
        if (const auto h = events.*handler) h(adUnitId, error);
    });
}

}  // namespace hm
