#pragma once

#include <functional>

union SDL_Event;

namespace hm {

// The main loop hands every SDL event to these handlers before acting on it itself (input,
// the interface and tools register here). Handlers run in registration order.
class WindowEvents {
public:
    using Handler = std::function<void(const SDL_Event&)>;
    // Returns a handle for Remove.
    static int Add(Handler handler);
    static void Remove(int handle);
    static void Dispatch(const SDL_Event& event);
};

}  // namespace hm
