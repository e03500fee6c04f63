#pragma once

#include <cstdint>

namespace hm {

// The screen the game is on.
enum class GameState : int32_t {
    None = 0,
    LoadMain = 1,
    SceneFarm = 2,
    SceneDecorRoom = 3,
};

}  // namespace hm
