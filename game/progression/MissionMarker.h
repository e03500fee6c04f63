#pragma once

#include "engine/core/Component.h"
#include "engine/time/Tween.h"

namespace hm {

// The marker that floats over the spot the current mission names (the game manager's objArrow):
// its child 0, the arrow, bobs up and down and turns slowly while the marker is shown. The
// mission panel places and shows it.
// Built by MissionPrefab::BuildMarker (game/prefabs/ui/MissionPrefab.h).
class MissionMarker : public Component {
public:
    float bobHeight = 0.8f;
    float bobSeconds = 0.6f;
    float turnSeconds = 2.f;  // one full turn

    void OnEnable() override;
    void OnDisable() override;

private:
    Tween bob_;
    Tween turn_;
};

}  // namespace hm
