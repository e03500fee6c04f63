/*
 * Turns each live particle into one square quad, in the order the system lists them. The sprite
 * picks the draw mode and texture area once; the loop then changes only place, size and colour on
 * the same UiQuad.
 */
#include "engine/ui/UiParticles.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/ShapeSet.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiMesh.h"

namespace hm {

void UiParticles::Populate(UiMesh& mesh, const UiDrawContext& context) {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || system->particles().empty()) return;

    UiQuad q;
    UiAssets& assets = UiAssets::Get();
    if (sprite.isIcon()) {
        const Icon* icon = assets.FindIcon(sprite.codePoint());
        // An unknown icon draws nothing rather than falling back to a dot.
        if (!icon) return;
        q.mode = UiDrawMode::Icon;
        q.uv = icon->uv;
    } else if (sprite.isShape() && sprite.shape() != SpriteShape::Circle &&
               sprite.shape() != SpriteShape::Ring) {
        q.mode = UiDrawMode::Distance;
        q.uv = assets.shapes().Uv(sprite.shape());
    } else {
        q.mode = UiDrawMode::Shape;
    }

    // Particles are in world space (pixels): they are placed directly, sized by the canvas scale.
    const glm::mat4 toWorld = system->SimulationToWorld();
    const float scale = transform()->lossyScale().x;
    // With the identity matrix AddQuad sees a scale of 1, so every length put into q below is
    // already in pixels.
    const glm::mat4 identity(1.f);
    for (const Particle& p : system->particles()) {
        const glm::vec2 at(toWorld * glm::vec4(p.position, 1.f));
        // A particle of size 8 under a canvas scale of 2 gets a half side of 8, a quad 16 pixels
        // wide.
        const float half = 0.5f * system->CurrentSize(p) * scale;
        if (half <= 0.f) continue;
        q.geometry = Rect{at - half, at + half};
        q.shape = q.geometry;
        q.color = DrawColor(color * system->CurrentColor(p), context);
        // A radius of half the side rounds the square into a circle.
        if (q.mode == UiDrawMode::Shape) q.radius = half;
        if (q.mode == UiDrawMode::Distance) q.texelSize = 2.f * half / float(ShapeSet::kRasterSize);
        mesh.AddQuad(identity, context.clip, q);
    }
}

}  // namespace hm
