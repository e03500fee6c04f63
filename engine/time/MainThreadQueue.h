#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace hm {

// Hands work from other threads (network, ads, file sinks) to the main thread. Post may be
// called from any thread; Drain runs on the main thread at the start of each frame, in posting
// order. Work posted while draining runs at the next Drain, so a callback that posts again
// cannot stall the frame.
class MainThreadQueue {
public:
    MainThreadQueue();
    void Post(std::function<void()> work);
    void Drain();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
    bool draining_ = false;
};

}  // namespace hm
