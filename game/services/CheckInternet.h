#pragma once

#include "engine/core/Component.h"

namespace hm {

// The connectivity watchdog on the no-connection overlay: once a second of real time (the first
// time one second after it starts), while the device can reach no network it shows the overlay
// (scale 1) and stops the game's clock (time scale 0), so every countdown waits; once a network
// is back it hides the overlay (scale 0) and runs the clock at 1 again. Reachability comes from
// Device::IsNetworkReachable, which tests replace.
// Built by NoConnectionPrefab, in the boot scene.
class CheckInternet : public Component {
public:
    static constexpr float kInterval = 1.f;

    void Update() override;

private:
    void Check();

    float sinceCheck_ = 0.f;
};

}  // namespace hm
