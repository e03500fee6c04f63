#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace hm {

// One live particle, as GetParticles hands it out and SetParticles takes it back. Positions and
// velocities are in the system's simulation space (world, or the emitter's local space).
struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float rotation = 0.f;  // degrees: about the view axis for billboards, about a random axis for meshes
    float angularVelocity = 0.f;  // degrees per second
    float startSize = 1.f;
    glm::vec4 startColor{1.f};
    float startLifetime = 1.f;
    float remainingLifetime = 1.f;  // the particle dies when this reaches 0
    uint32_t randomSeed = 0;

    float age() const { return startLifetime - remainingLifetime; }
    // 0 at birth, 1 at death.
    float normalizedAge() const {
        return startLifetime > 0.f ? glm::clamp(1.f - remainingLifetime / startLifetime, 0.f, 1.f) : 1.f;
    }
};

}  // namespace hm
