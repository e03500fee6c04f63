#pragma once

#include <vector>

#include "engine/render/RenderPass.h"

namespace hm {

// The registered overlay passes in drawing order; read by the Renderer.
struct RenderPassList {
    struct Entry {
        RenderPass* pass;
        int order;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace hm
