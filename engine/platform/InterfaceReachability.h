#pragma once

#include "engine/platform/Reachability.h"

namespace hm {

// True when an interface other than loopback is up and running with an IPv4 or IPv6 address.
class InterfaceReachability : public Reachability {
public:
    bool IsReachable() override;
};

}  // namespace hm
