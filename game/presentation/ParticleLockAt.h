#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Particle.h"

namespace hm {

class ParticleSystem;
class Transform;

// A burst whose particles are pulled into a target at the end of their lives: coins, stars or
// gems drawn into a HUD counter. Over the last lockAtTime seconds of a particle's life it is moved
// ever harder toward the target and dies on reaching it; each particle that lands makes the
// target throb. The values may be set per burst; the system's start lifetime is read when the
// burst is switched on.
class ParticleLockAt : public Component {
public:
    static constexpr float kLastSeconds = 0.1f;

    Ref<Transform> target;
    Ref<ParticleSystem> particle;  // the one on this object unless set
    float drift = 10.f;
    float deltaAngle = 90.f;
    float lockAtTime = 1.f;
    float startLifetime = 5.f;
    float distanceToKill = 0.025f;
    bool isRotation = false;
    float posZ = 0.f;
    std::vector<Particle> mParticles;
    // Raised with the live count each time a particle lands.
    std::function<void(int)> OnEmitDone;
    int numParticlesAlive = 0;
    int NumParticlesAlive = 0;  // particles asked for since the burst last stopped
    glm::vec3 targetPosition{0.f};

    void Init();
    void Emit(int count);
    void Emit(int count, const glm::vec3& fromPos);
    void Emit(int count, Transform* from, Transform* to);

    // Moves the emitter to the transform's x and y (keeping its own z); nothing without one.
    void SetTransfromParticle(Transform* from);
    void SetFromPosition(const glm::vec3& position);
    // Replaces the target only with an existing transform.
    void SetTargetTransform(Transform* to);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void StartEmitting(int count);
    void Throb(Transform* to);
};

}  // namespace hm
