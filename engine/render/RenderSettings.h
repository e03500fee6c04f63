#pragma once

#include <glm/glm.hpp>

namespace hm {

// Scene-wide look: ambient light, fog, the default sun and the shadow map's reach.
struct RenderSettings {
    glm::vec3 ambientSky{0.62f, 0.68f, 0.78f};     // ambient from above...
    glm::vec3 ambientGround{0.42f, 0.38f, 0.32f};  // ...and from below, blended by the normal
    glm::vec3 fogColor{0.70f, 0.84f, 0.94f};
    float fogStart = 40.f;  // distance from the camera
    float fogEnd = 140.f;
    float fogDensity = 0.6f;  // fog colour's share at fogEnd

    // Used when no Light is enabled: a warm afternoon sun from behind the left shoulder.
    glm::vec3 sunEulerDegrees{50.f, 30.f, 0.f};
    glm::vec3 sunColor{1.f, 0.92f, 0.78f};
    float sunIntensity = 1.05f;

    // Shadows cover the ground the main camera sees, up to this far in front of it; the map,
    // fitted to that, is shadowMapSize texels square.
    float shadowDistance = 45.f;
    int shadowMapSize = 384;
    float shadowSoftness = 1.25f;  // PCF kernel radius in texels

    static RenderSettings& Get();
};

}  // namespace hm
