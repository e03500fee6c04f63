/*
 * Simulates particles on the CPU. LateUpdate passes scaled frame time to Simulate, which first
 * ages and moves the live particles and then spawns new ones, so a newborn is not moved until the
 * next step. Play, Stop and Pause switch the state that Simulate reads, while Emit adds particles
 * in whatever state. The random draws share one generator, so their order in EmitOne decides what
 * a given seed looks like.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/time/Time.h"

namespace hm {
namespace {
constexpr float kGravity = 9.81f;
uint32_t nextAutoSeed = 0x9E3779B9u;
}  // namespace

// Zero marks an unseeded generator, and xorshift would never leave zero. Once a draw has been
// made, changing randomSeed has no effect, because rng_ is then non-zero.
void ParticleSystem::EnsureSeeded() {
    if (rng_ != 0) return;
    if (randomSeed != 0) {
        rng_ = randomSeed;
    } else {
        nextAutoSeed = nextAutoSeed * 1664525u + 1013904223u;
        // The low bit is forced on so that the automatic seed cannot be zero.
        rng_ = nextAutoSeed | 1u;
    }
}

float ParticleSystem::Random01() {
    EnsureSeeded();
    // xorshift32: cheap and good enough for the look of a burst.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1: the
    // largest is 16777215 / 16777216.
    return float(rng_ >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::Play() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A system still emitting is left alone. One that has stopped emitting starts its clock and
    // bursts again, beside the particles still alive.
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.f;
    emitAccumulator_ = 0.f;
    burstFired_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
    state_ = State::Stopped;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap, new particles are dropped and not queued; a negative maxParticles counts as 0.
    if (int(particles_.size()) >= std::max(0, main.maxParticles)) return;
    glm::vec3 pos(0.f), dir(0.f, 0.f, 1.f);
    if (shape.enabled) {
        auto unitVector = [&] {
            // Equal slices of z cover equal areas of a sphere, so an even z and an even angle
            // spread the directions evenly.
            float z = Random01() * 2.f - 1.f;
            float t = glm::two_pi<float>() * Random01();
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            return glm::vec3(r * std::cos(t), r * std::sin(t), z);
        };
        switch (shape.type) {
            case ShapeModule::Type::Cone: {
                float t = glm::two_pi<float>() * Random01();
                // The square root spreads points evenly over the disk's area; a plain draw would
                // crowd the centre.
                float d = std::sqrt(Random01());
                glm::vec2 onDisk(d * std::cos(t), d * std::sin(t));
                pos = glm::vec3(onDisk * shape.radius, 0.f);
                float spread = std::sin(glm::radians(std::clamp(shape.angle, 0.f, 90.f)));
                // The lean grows with the distance from the axis. With an angle of 30, spread is
                // 0.5: the centre shoots straight along +Z, the rim leans the full 30 degrees.
                dir = glm::normalize(
                    glm::vec3(onDisk * spread, std::sqrt(std::max(0.f, 1.f - spread * spread))));
                break;
            }
            case ShapeModule::Type::Sphere:
            case ShapeModule::Type::Hemisphere:
                dir = unitVector();
                if (shape.type == ShapeModule::Type::Hemisphere) dir.z = std::abs(dir.z);
                // The cube root does for a ball's volume what the square root does for a disk's
                // area.
                pos = dir * shape.radius * std::cbrt(Random01());
                break;
            case ShapeModule::Type::Circle: {
                float t = glm::two_pi<float>() * Random01();
                dir = glm::vec3(std::cos(t), std::sin(t), 0.f);
                pos = dir * shape.radius * std::sqrt(Random01());
                break;
            }
            case ShapeModule::Type::Box:
                pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shape.boxSize;
                break;
        }
    }
    Particle p;
    p.velocity = dir * Pick(main.startSpeed);
    p.position = pos;
    // World-space particles take the emitter's transform once, at birth, and stay behind when it
    // moves. Local ones follow it through SimulationToWorld.
    if (main.simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.rotation = Pick(main.startRotation);
    p.angularVelocity = Pick(main.angularVelocity);
    p.startSize = Pick(main.startSize);
    p.startColor = main.startColor;
    p.startLifetime = std::max(1e-3f, Pick(main.startLifetime));
    p.remainingLifetime = p.startLifetime;
    EnsureSeeded();
    // The seed is the generator's own state; mesh particles get their tumbling axis from its bits.
    p.randomSeed = rng_;
    Random01();
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0.f) return;

    glm::vec3 gravity(0.f, -kGravity * main.gravityModifier, 0.f);
    if (main.simulationSpace == SimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    // The clamp makes a long step halt a particle instead of reversing it: drag 2 keeps 0.8 of the
    // velocity at dt 0.1 and nothing at dt 1.
    float keep = std::max(0.f, 1.f - main.drag * dt);
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.f) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // Survivors slide down over the dead in one pass and keep their order; alive never passes
        // i.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (state_ == State::Playing && emitting_) {
        float duration = std::max(0.01f, main.duration);
        if (burstFired_.size() != emission.bursts.size()) burstFired_.resize(emission.bursts.size(), 0);
        float remaining = dt;
        while (remaining > 0.f && emitting_) {
            // Slices end at the cycle's end, so one dt can span cycles: duration 1, time_ 0.8 and
            // dt 0.5 give slices of 0.2 and 0.3.
            float step = std::min(remaining, duration - time_);
            if (emission.enabled) {
                // The fraction carries over: 10 a second at 0.05 s adds 0.5, so one particle comes
                // every second step.
                emitAccumulator_ += emission.rateOverTime * step;
                int n = int(emitAccumulator_);
                emitAccumulator_ -= float(n);
                Emit(n);
                for (size_t b = 0; b < emission.bursts.size(); ++b) {
                    const Burst& burst = emission.bursts[b];
                    // burstFired_ counts the cycles done, so a long slice catches up on all that
                    // fell due. Time 0.5, interval 0.2 and 3 cycles fire at 0.5, 0.7 and 0.9.
                    while (burstFired_[b] < burst.cycles &&
                           burst.time + float(burstFired_[b]) * burst.repeatInterval <= time_ + step) {
                        Emit(burst.count);
                        ++burstFired_[b];
                    }
                }
            }
            time_ += step;
            remaining -= step;
            if (time_ >= duration) {
                if (main.looping) {
                    time_ = 0.f;
                    std::fill(burstFired_.begin(), burstFired_.end(), 0);
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    // A finished one-shot system stops once its last particle has died.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

int ParticleSystem::GetParticles(Particle* out, int max) const {
    int n = std::min(max, int(particles_.size()));
    if (n <= 0 || !out) return 0;
    std::copy_n(particles_.begin(), n, out);
    return n;
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
    // A null in leaves the system empty, whatever count says.
    int n = std::clamp(count, 0, std::max(0, main.maxParticles));
    particles_.assign(in, in + (in ? n : 0));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    return p.startSize * glm::mix(sizeOverLifetime.start, sizeOverLifetime.end, p.normalizedAge());
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    return p.startColor * glm::mix(colorOverLifetime.start, colorOverLifetime.end, p.normalizedAge());
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    return main.simulationSpace == SimulationSpace::World ? glm::mat4(1.f)
                                                          : transform()->localToWorldMatrix();
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().particleSystems, this);
    if (main.playOnAwake) {
        Clear();
        // Play would only resume a paused system; from Stopped it starts at time 0.
        state_ = State::Stopped;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().particleSystems, this);
    Stop(true);
}

void ParticleSystem::LateUpdate() {
    Simulate(Time::deltaTime() * main.simulationSpeed);
}

}  // namespace hm
