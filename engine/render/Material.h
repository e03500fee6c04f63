#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace hm {

// How a surface is shaded. The colour multiplies the mesh's vertex colours (and the texture);
// transparent surfaces blend with their alpha and are drawn after the opaque ones, farthest
// first. Materials are shared (one per product); change a copy to tint one object.
struct Material {
    glm::vec4 color{1.f};
    glm::vec3 emission{0.f};  // added after lighting
    bool transparent = false;
    bool unlit = false;
    bool doubleSided = false;
    std::shared_ptr<Texture> texture;

    static std::shared_ptr<Material> Create(const glm::vec4& color, bool transparent = false) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->transparent = transparent;
        return m;
    }
};

}  // namespace hm
