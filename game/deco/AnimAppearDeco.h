#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace hm {

// A room's item drops in from above each time it is shown, bouncing to rest, with a burst of
// stars as it lands.
// Built by DecoModels (game/prefabs/DecoModels.h).
class AnimAppearDeco : public Component {
public:
    static constexpr float kDropHeight = 20.f;
    static constexpr float kDropSeconds = 1.f;
    static constexpr float kEffectDelay = 0.8f;

    glm::vec3 posOrigin{0.f};

    void Awake() override;
    void OnEnable() override;
    void showFX();
};

}  // namespace hm
