#include "engine/time/MainThreadQueue.h"

#include <iterator>
#include <utility>

namespace hm {

MainThreadQueue::MainThreadQueue() {
    pending_.reserve(64);
    running_.reserve(64);
}

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    if (draining_) return;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        std::swap(pending_, running_);
    }
    draining_ = true;
    size_t next = 0;
    // If a callback throws, the ones after it go back to the front of the queue for the next
    // Drain: nothing is lost and nothing runs twice.
    struct Finish {
        MainThreadQueue& q;
        size_t& next;
        ~Finish() {
            if (next < q.running_.size()) {
                std::lock_guard lock(q.mutex_);
                q.pending_.insert(q.pending_.begin(),
                                  std::make_move_iterator(q.running_.begin() + long(next)),
                                  std::make_move_iterator(q.running_.end()));
            }
            q.running_.clear();
            q.draining_ = false;
        }
    } finish{*this, next};
    while (next < running_.size()) running_[next++]();
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace hm
