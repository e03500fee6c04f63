#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace hm {

// Hooks the game up to the attribution service: the deep-link handler, and the backend player id
// as the service's user id once the login has had a moment.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class Main : public Component {
public:
    void Awake() override;
    void Start() override;

private:
    Routine SendUserId();
};

}  // namespace hm
