/*
 * Keeps one process-wide list of event callbacks and runs them in the order they were added.
 */
#include "engine/render/WindowEvents.h"

#include <utility>
#include <vector>

namespace hm {
namespace {

struct Entry {
    int handle;
    WindowEvents::Handler handler;
};

// Built on first call, so a handler can be added even during static initialisation.
std::vector<Entry>& Handlers() {
    static std::vector<Entry> handlers;
    return handlers;
}

}  // namespace

int WindowEvents::Add(Handler handler) {
    static int next = 0;
    Handlers().push_back({++next, std::move(handler)});
    return next;
}

void WindowEvents::Remove(int handle) {
    auto& hs = Handlers();
    for (auto it = hs.begin(); it != hs.end(); ++it)
        if (it->handle == handle) {
            hs.erase(it);
            return;
        }
}

// A handler removed mid-walk still receives this event; one added waits for the next.
void WindowEvents::Dispatch(const SDL_Event& event) {
    // A handler may add or remove handlers: walk a copy.
    std::vector<Entry> snapshot = Handlers();
    for (auto& e : snapshot) e.handler(event);
}

}  // namespace hm
