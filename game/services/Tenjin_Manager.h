#pragma once

#include "engine/core/Component.h"

namespace hm {

// Starts the first attribution service's session when the game starts and again every time it
// comes back from the background (going to the background sends nothing).
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class Tenjin_Manager : public Component {
public:
    void Start() override { TenjinConnect(); }
    void OnApplicationPause(bool paused) override {
        if (!paused) TenjinConnect();
    }
    void TenjinConnect();
};

}  // namespace hm
