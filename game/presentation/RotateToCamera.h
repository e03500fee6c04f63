#pragma once

#include "engine/core/Component.h"

namespace hm {

// Put on a world label or marker: it keeps turning toward the main camera's orientation with a
// short lag, so it reads face-on while the camera swings.
class RotateToCamera : public Component {
public:
    static constexpr float kTurnRate = 10.f;

    void Update() override;
};

}  // namespace hm
