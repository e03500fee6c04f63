/*
 * Keeps this renderer in the registry's mesh list for just as long as it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace hm {

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().meshRenderers, this);
}
void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().meshRenderers, this);
}

}  // namespace hm
