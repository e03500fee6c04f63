#pragma once

#include "engine/core/Template.h"

namespace hm {

class GameObject;
class Transform;

// The loading screen: a sunny farm landscape, the game's logo (which pulses while loading), the
// "Loading..." caption, a progress bar and its percentage. Full screen; shown from the first
// frame, so the boot's first seconds are covered too.
// Children of the root: 0 the landscape, 1 the logo, 2 the progress block (0 caption, 1 bar
// whose child 0 is the fill, 2 percentage).
class LoadingScreenPrefab {
public:
    static constexpr const char* kName = "LoadingScreen";

    static GameObject* Build(const Template& values, Transform* parent);
};

}  // namespace hm
