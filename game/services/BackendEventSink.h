#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/services/AttributionSink.h"
#include "game/services/HttpGameBackend.h"

namespace hm {

// Attribution events to the game backend's event endpoint, names unchanged, in batches: a batch
// goes when it holds kBatch events, kHoldSeconds after its first event, or when the session
// (re)connects. Without a login the events wait, the newest kMaxWaiting of them; a batch the
// backend does not take is dropped quietly, as the services' own SDKs do.
// Built by CoreScenes::BuildBoot when a backend is configured.
class BackendEventSink : public AttributionSink {
public:
    static constexpr size_t kBatch = 20;
    static constexpr size_t kMaxWaiting = 100;
    static constexpr float kHoldSeconds = 5.f;

    Ref<HttpGameBackend> backend;

    void Send(const std::string& eventName) override;
    void Connect() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void Flush();

    std::vector<HttpGameBackend::Event> waiting_;
    float firstWaitingAt_ = 0.f;
    bool sending_ = false;
};

}  // namespace hm
