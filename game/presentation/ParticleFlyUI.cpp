/*
 * Turns the first expiring particle of a world burst into one icon flying on the HUD.
 * SetInfoProduct chooses the look and remembers the id; LateUpdate waits for a particle with less
 * than 0.1 s left, asks EffectManager for the matching icon at its place and schedules the
 * switch-off. isSpawn limits this to one time per showing.
 */
#include "game/presentation/ParticleFlyUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/EffectManager.h"

namespace hm {

void ParticleFlyUI::Awake() {
    m_system = GetComponent<ParticleSystem>();
}

void ParticleFlyUI::OnEnable() {
    // Without this reset, a burst switched on again would hand nothing over and would not switch
    // itself off.
    isSpawn = false;
}

void ParticleFlyUI::SetInfoProduct(int id) {
    idProduct = id;
    // A gem keeps the mesh and material already on the renderer.
    if (id == kGem) return;
    ParticleSystem* system = m_system.Get();
    EffectManager* effects = EffectManager::instance.Get();
    if (!system || !effects) return;
    const EffectManager::ProductLook& look = effects->LookOf(id);
    system->renderer.mesh = look.mesh;
    system->renderer.material = look.material;
}

void ParticleFlyUI::LateUpdate() {
    ParticleSystem* system = m_system.Get();
    if (!system || !system->isPlaying() || isSpawn) return;
    // The buffer only grows, so it is not allocated anew each frame; the max keeps a negative
    // limit from becoming a huge size_t.
    if (m_particles.size() < size_t(std::max(0, system->main.maxParticles)))
        m_particles.resize(size_t(system->main.maxParticles));
    const int n = system->GetParticles(m_particles.data(), int(m_particles.size()));
    for (int i = 0; i < n; ++i) {
        const Particle& p = m_particles[size_t(i)];
        if (p.remainingLifetime >= kHandOverSeconds) continue;
        // Set before the manager is looked up, so the burst still switches off when there is none.
        isSpawn = true;
        // The particle's position is in the system's simulation space, while the icon needs a
        // world position.
        const glm::vec3 at(system->SimulationToWorld() * glm::vec4(p.position, 1.f));
        if (EffectManager* effects = EffectManager::instance.Get()) {
            if (idProduct == kGem)
                effects->SpawnFxGemOnUIFromBurst(at);
            else
                effects->SpawnFxProductOnUI(at, idProduct);
        }
        GameObject* self = gameObject();
        Invoke("Off", kOffDelay, [self] { self->SetActive(false); });
        return;
    }
}

}  // namespace hm
