#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hm {

// The sun: a directional light shining along its Transform's +Z. The first enabled one lights
// the scene; with none, RenderSettings' default sun does.
class Light : public Component {
public:
    glm::vec3 color{1.f, 0.92f, 0.78f};
    float intensity = 1.05f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 1: shadowed ground gets only ambient light

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hm
