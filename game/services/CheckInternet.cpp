/*
 * Polls reachability at a fixed interval and freezes or resumes the game to match.
 */
#include "game/services/CheckInternet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/time/Time.h"

namespace hm {

void CheckInternet::Update() {
    // Unscaled time runs on at time scale 0; scaled time would stop this check along with the
    // game.
    sinceCheck_ += Time::unscaledDeltaTime();
    if (sinceCheck_ < kInterval) return;
    sinceCheck_ -= kInterval;
    Check();
}

void CheckInternet::Check() {
    const bool online = Device::IsNetworkReachable();
    transform()->SetLocalScale(online ? glm::vec3(0.f) : glm::vec3(1.f));
    Time::SetTimeScale(online ? 1.f : 0.f);
}

}  // namespace hm
