#pragma once

#include "engine/core/Component.h"

namespace hm {

// Receives the farmer's animation events. The harvest swing makes no sound of its own: the
// harvested cells play theirs.
// Built by FarmerPrefab (game/prefabs/FarmerPrefab.h).
class SoundPlayer : public Component {
public:
    void SoundHarvest() {}
};

}  // namespace hm
