#pragma once

#include "engine/core/Component.h"
#include "engine/time/Tween.h"

namespace hm {

class Transform;

// The marker that floats over the spot the current mission names (the game manager's objArrow).
// The mission panel places and shows it; the marker keeps itself readable through its child 0,
// the lift: the arrow is drawn closer over its spot (the mission heights are made for bigger
// buildings than this farm's), shrinks as it nears the camera, and is hidden where it would sit
// right by the camera or in front of the farmer. The arrow (the lift's child 0) bobs up and down
// and turns slowly while the marker is shown. Made by MissionPrefab::BuildMarker.
class MissionMarker : public Component {
public:
    float bobHeight = 0.8f;
    float bobSeconds = 0.6f;
    float turnSeconds = 2.f;  // one full turn
    // The share of the mission's height the marker is drawn at, over a spot on the ground.
    static constexpr float kHeightScale = 0.4f;
    // Nearer the camera than this (world units) the marker shrinks in step with the distance...
    static constexpr float kFullSizeDistance = 9.f;
    // ...and nearer than this it is hidden.
    static constexpr float kHiddenDistance = 4.f;
    // Hidden while it is in front of the farmer within this share of the screen's height.
    static constexpr float kFarmerClearance = 0.12f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Whether the arrow is drawn this frame.
    bool Drawn() const;

private:
    Transform* Lift() const;
    void SetDrawn(bool drawn);

    Tween bob_;
    Tween turn_;
};

}  // namespace hm
