#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/BillboardShape.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particle.h"

namespace hm {

// CPU particles, simulated after LateUpdate in scaled time whether or not anything draws them.
// Settings are grouped in modules as effect authors think of them. Emission follows the
// emitter's +Z (turn the object to aim a cone). A system plays when enabled if playOnAwake, and
// is cleared when disabled, so a pooled effect starts afresh each time it is switched on.
class ParticleSystem : public Component {
public:
    // A value picked uniformly between min and max for each new particle.
    struct Range {
        float min = 0.f, max = 0.f;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    enum class SimulationSpace { Local, World };

    struct MainModule {
        float duration = 5.f;
        bool looping = true;
        bool playOnAwake = true;
        Range startLifetime{5.f};
        Range startSpeed{5.f};
        Range startSize{1.f};
        Range startRotation{0.f};
        Range angularVelocity{0.f};
        glm::vec4 startColor{1.f};
        float gravityModifier = 0.f;  // times 9.81 m/s² downwards
        float drag = 0.f;             // share of velocity lost per second
        SimulationSpace simulationSpace = SimulationSpace::Local;
        float simulationSpeed = 1.f;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0.f;
        int count = 10;
        int cycles = 1;
        float repeatInterval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        enum class Type { Cone, Sphere, Hemisphere, Circle, Box };
        bool enabled = true;
        Type type = Type::Cone;
        float radius = 1.f;
        float angle = 25.f;  // cone half-angle, degrees
        glm::vec3 boxSize{1.f};
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.f, end = 0.f;  // multipliers of the start size at birth and at death
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        glm::vec4 start{1.f}, end{1.f, 1.f, 1.f, 0.f};  // multipliers of the start colour
    };
    struct RendererModule {
        enum class Mode { Billboard, HorizontalBillboard, Mesh };
        Mode mode = Mode::Billboard;
        BillboardShape shape = BillboardShape::SoftDot;
        std::shared_ptr<Texture> texture;    // for BillboardShape::Texture
        std::shared_ptr<Mesh> mesh;          // for Mode::Mesh
        std::shared_ptr<Material> material;  // for Mode::Mesh; null: white
        bool additive = false;               // billboards glow (sparkles) instead of covering
        // false: simulated only, for a system that an interface layer draws (UiParticles).
        bool enabled = true;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    RendererModule renderer;
    uint32_t randomSeed = 0;  // 0: a different sequence for every system

    void Play();
    // Stops emitting; the live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances the system by dt seconds (the frame loop calls it with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    float time() const { return time_; }
    int particleCount() const { return int(particles_.size()); }

    // Copies up to max live particles into out; returns how many.
    int GetParticles(Particle* out, int max) const;
    // Replaces the live particles with the first count of in (at most maxParticles); particles
    // whose remaining lifetime is 0 or less die on the next step.
    void SetParticles(const Particle* in, int count);
    const std::vector<Particle>& particles() const { return particles_; }

    // Current size and colour of a particle after the over-lifetime modules.
    float CurrentSize(const Particle& p) const;
    glm::vec4 CurrentColor(const Particle& p) const;
    // The transform from simulation space to world space.
    glm::mat4 SimulationToWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };
    float Random01();
    float Pick(const Range& r) { return r.min + (r.max - r.min) * Random01(); }
    void EmitOne();
    void EnsureSeeded();

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.f;
    float emitAccumulator_ = 0.f;
    std::vector<int> burstFired_;
    uint32_t rng_ = 0;
};

}  // namespace hm
