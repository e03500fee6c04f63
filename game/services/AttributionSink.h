#pragma once

#include <string>

#include "engine/core/Component.h"

namespace hm {

// Where the attribution services' events go, by name and nothing else. Fire and forget: the game
// never learns whether an event arrived. The real one is BackendEventSink; tests record.
class AttributionSink : public Component {
public:
    virtual void Send(const std::string& eventName) = 0;
    // The service's session starts (at launch and at every return from the background).
    virtual void Connect() = 0;
};

}  // namespace hm
