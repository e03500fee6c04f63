#pragma once

namespace hm {

// Whether the device can reach the network at all. The default (InterfaceReachability) asks the
// operating system's network interfaces; tests put in their own.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool IsReachable() = 0;
};

}  // namespace hm
