/*
 * Adds the light to RenderRegistry's lights when enabled and removes it when disabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace hm {

void Light::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().lights, this);
}
void Light::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().lights, this);
}

}  // namespace hm
