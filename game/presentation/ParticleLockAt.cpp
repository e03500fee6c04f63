/*
 * Draws the particles of a burst into a target as their lives run out. The Emit overloads place
 * the emitter, may set the target, and start the system; LateUpdate then copies the live particles
 * out, moves, turns or ends them, and writes them back. Init has to come before that, as it finds
 * the system and fixes the lifetime that the pull is measured with.
 */
#include "game/presentation/ParticleLockAt.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace hm {

void ParticleLockAt::OnEnable() {
    Init();
}

void ParticleLockAt::Init() {
    if (!particle) particle = GetComponent<ParticleSystem>();
    ParticleSystem* system = particle.Get();
    if (!system) return;
    if (mParticles.size() < size_t(std::max(0, system->main.maxParticles)))
        mParticles.resize(size_t(system->main.maxParticles));
    startLifetime = system->main.startLifetime.max;
    // Gives the particles one common lifetime, the longest of the range, so that a single
    // startLifetime holds for them all.
    system->main.startLifetime = ParticleSystem::Range(startLifetime);
}

void ParticleLockAt::SetTransfromParticle(Transform* from) {
    if (!from) return;
    const glm::vec3 at = from->position();
    transform()->SetPosition({at.x, at.y, transform()->position().z});
}

void ParticleLockAt::SetFromPosition(const glm::vec3& position) {
    transform()->SetPosition(position);
}

void ParticleLockAt::SetTargetTransform(Transform* to) {
    if (to) target = to;
}

void ParticleLockAt::Emit(int count) {
    // With no transforms given, the emitter stays where it is and the earlier target is kept.
    Emit(count, nullptr, nullptr);
}

void ParticleLockAt::Emit(int count, const glm::vec3& fromPos) {
    SetFromPosition(fromPos);
    StartEmitting(count);
}

void ParticleLockAt::Emit(int count, Transform* from, Transform* to) {
    if (to) transform()->LookAt(to->position(), glm::vec3(0.f, 1.f, 0.f));
    SetTransfromParticle(from);
    SetTargetTransform(to);
    StartEmitting(count);
}

void ParticleLockAt::StartEmitting(int count) {
    ParticleSystem* system = particle.Get();
    if (!system) return;
    // The count is used as a rate per second, so the number that appears also depends on how long
    // the system emits.
    system->emission.rateOverTime = float(count);
    NumParticlesAlive += count;
    system->Play();
}

void ParticleLockAt::Throb(Transform* to) {
    // Ends the target's running tweens so that throbs do not compete. The scale goes to 1.1 in 0.1
    // s and back to 1 in another 0.1 s, whatever it was before.
    Tween::Kill(to);
    Sequence::Create()
        .Append(Tween::Scale(to, 1.1f, kLastSeconds))
        .Append(Tween::Scale(to, 1.f, kLastSeconds));
}

void ParticleLockAt::LateUpdate() {
    ParticleSystem* system = particle.Get();
    if (!system) return;
    if (system->isStopped()) NumParticlesAlive = 0;
    Transform* to = target.Get();
    if (!to || system->isStopped()) return;

    const glm::vec3 aim = to->position();
    targetPosition = {aim.x, aim.y, posZ};
    const glm::vec3 local = transform()->localPosition();
    transform()->SetLocalPosition({local.x, local.y, aim.z});

    if (mParticles.size() < size_t(std::max(0, system->main.maxParticles)))
        mParticles.resize(size_t(system->main.maxParticles));
    numParticlesAlive = system->GetParticles(mParticles.data(), int(mParticles.size()));
    if (numParticlesAlive == 0) return;

    const glm::vec3 emitter = transform()->position();
    const float dt = Time::deltaTime();
    bool landed = false;
    for (int i = 0; i < numParticlesAlive; ++i) {
        Particle& p = mParticles[size_t(i)];
        const float r = p.remainingLifetime;
        // With lockAtTime 1 and startLifetime 5 this holds below 5 s, but k stays 0 until less
        // than 1 s is left; at 0.25 s it is 0.75.
        if (r < lockAtTime * startLifetime) {
            const float k = lockAtTime > 0.f ? std::clamp((lockAtTime - r) / lockAtTime, 0.f, 1.f) : 1.f;
            // Mixed from the position already reached, so the pull builds up from frame to frame.
            p.position = glm::mix(p.position, targetPosition, k);
            if (isRotation) {
                const glm::vec3 delta = (aim - emitter) - p.position;
                const float wanted = glm::degrees(std::atan2(-delta.y, delta.x)) + deltaAngle;
                // With k 0.5, drift 10 and a frame of 0.02 s, the particle turns by 0.1 of the
                // remaining angle.
                p.rotation = glm::mix(p.rotation, wanted, std::clamp(k * dt * drift, 0.f, 1.f));
            }
            // A life of 0 makes the test below count the particle as landed in this same frame.
            if (glm::distance(p.position, aim) < distanceToKill) p.remainingLifetime = 0.f;
        }
        // Age alone also lands a particle: at 0.1 s or less it ends, even if it has not reached
        // the target.
        if (p.remainingLifetime <= kLastSeconds) {
            p.remainingLifetime = 0.f;
            // The count was taken before the loop, so two particles landing in one frame out of 8
            // both report 8.
            if (OnEmitDone) OnEmitDone(numParticlesAlive);
            landed = true;
        }
    }
    // The loop changed copies; without this call the system would not see the new positions and
    // lives.
    system->SetParticles(mParticles.data(), numParticlesAlive);
    // One throb per frame is enough, however many particles landed in it.
    if (landed) Throb(to);
}

}  // namespace hm
