/*
 * Holds the one shared registry, built on first use.
 */
#include "engine/render/RenderRegistry.h"

namespace hm {

RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry registry;
    return registry;
}

}  // namespace hm
