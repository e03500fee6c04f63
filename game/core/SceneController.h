#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/core/GameState.h"

namespace hm {

// Loads the farm (build index 1) and the decoration room (2) additively over the boot scene as
// the game state changes, behind the loading screen.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class SceneController : public Component {
public:
    static constexpr int kFarmScene = 1;
    static constexpr int kDecorRoomScene = 2;

    void OnEnable() override;
    void OnDisable() override;

    void OnStateChanged(GameState current, GameState last, Object* data);
    // Shows the loading screen, loads the scene, waits for it and 1 s more, makes it the active
    // scene and hides the loading screen.
    Routine LoadYourAsyncScene(int index);
};

}  // namespace hm
