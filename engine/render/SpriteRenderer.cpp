/*
 * Keeps an enabled sprite listed in RenderRegistry, where the renderer finds what to draw, and
 * unlists it when disabled.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace hm {

void SpriteRenderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().sprites, this);
}
void SpriteRenderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().sprites, this);
}

}  // namespace hm
