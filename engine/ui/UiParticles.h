#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace hm {

// Draws the live particles of the ParticleSystem on its object as interface quads, in the
// canvas's draw order, so a burst can fly over the HUD into a counter. The system should
// simulate in world space (drawable pixels under an overlay canvas) with renderer.enabled off,
// so the 3D view does not draw it as well; particle sizes are canvas units.
class UiParticles final : public Graphic {
public:
    Sprite sprite;  // an icon or a shape for every particle; empty: a round dot

    UiParticles() { raycastTarget = false; }

    void Populate(UiMesh& mesh, const UiDrawContext& context) override;
    bool HitTest(glm::vec2 /*local*/) const override { return false; }
};

}  // namespace hm
