#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Particle.h"

namespace hm {

class ParticleSystem;

// A burst in the world where a product (or a gem) appeared, that hands over to the HUD: when its
// first particle is about to die, one icon of the product (or gem) flies from that particle's
// place to the HUD, once per showing, and the burst switches itself off a second later.
class ParticleFlyUI : public Component {
public:
    static constexpr int kGem = 1000;  // idProduct of a gem
    static constexpr float kHandOverSeconds = 0.1f;
    static constexpr float kOffDelay = 1.f;

    Ref<ParticleSystem> m_system;
    std::vector<Particle> m_particles;
    bool isSpawn = false;
    int idProduct = 0;

    // The product shown (its shape and colour), or kGem.
    void SetInfoProduct(int id);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace hm
