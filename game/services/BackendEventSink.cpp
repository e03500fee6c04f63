/*
 * Queues named events with the time they happened and hands them to the backend, one request at a
 * time. Send only queues; Update, Connect and a pause call Flush, which leaves the queue untouched
 * while a request is running or nobody is logged in.
 */
#include "game/services/BackendEventSink.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/time/Time.h"

namespace hm {

void BackendEventSink::Send(const std::string& eventName) {
    if (waiting_.empty()) firstWaitingAt_ = Time::unscaledTime();
    // With 100 events waiting, the 101st pushes out the oldest.
    if (waiting_.size() == kMaxWaiting) waiting_.erase(waiting_.begin());
    waiting_.emplace_back(eventName, WallClock::Now().epochSeconds);
}

void BackendEventSink::Connect() {
    Flush();
}

void BackendEventSink::Update() {
    if (waiting_.size() >= kBatch ||
        (!waiting_.empty() && Time::unscaledTime() - firstWaitingAt_ >= kHoldSeconds))
        Flush();
}

void BackendEventSink::OnApplicationPause(bool paused) {
    // The app may not come back.
    if (paused) Flush();
}

void BackendEventSink::Flush() {
    if (sending_ || waiting_.empty() || !backend || !backend->IsClientLoggedIn()) return;
    // The queue is emptied before the request goes out, so events sent meanwhile form the next
    // batch and a failure drops only this one.
    std::vector<HttpGameBackend::Event> batch = std::move(waiting_);
    waiting_.clear();
    sending_ = true;
    Ref<BackendEventSink> self(this);
    const size_t count = batch.size();
    backend->WriteEvents(
        batch,
        [self] {
            if (self) self->sending_ = false;
        },
        [self, count](const BackendError& error) {
            if (!self) return;
            self->sending_ = false;
            Log::Debug("(Attribution) ", count, " events dropped: ", error.message);
        });
}

}  // namespace hm
