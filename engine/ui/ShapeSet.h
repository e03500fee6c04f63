#pragma once

#include <array>

#include <glm/vec4.hpp>

#include "engine/ui/Sprite.h"
#include "engine/ui/TextureAtlas.h"

namespace hm {

// Distance fields of the procedural shapes, computed once on the CPU into the distance atlas
// with the same encoding as glyphs (128 on the outline, kSpread pixels to 0 and 255).
class ShapeSet {
public:
    static constexpr int kRasterSize = 64;
    static constexpr int kSpread = 6;

    explicit ShapeSet(TextureAtlas& atlas);

    // Texture coordinates of the shape's unit box (u0, v0, u1, v1); zero for shapes drawn
    // without a distance field (None, Circle, Ring).
    glm::vec4 Uv(SpriteShape shape) const { return uv_[size_t(shape)]; }

private:
    std::array<glm::vec4, 10> uv_{};
};

}  // namespace hm
