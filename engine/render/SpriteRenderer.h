#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/BillboardShape.h"
#include "engine/render/Texture.h"

namespace hm {

// A flat quad in the world: a ground circle, a marker, a textured card. Drawn unlit and blended,
// after the opaque objects, sorted with the transparent ones.
class SpriteRenderer : public Component {
public:
    enum class Facing {
        Up,         // lies in its Transform's XZ plane (a circle on the ground)
        Forward,    // stands in its Transform's XY plane, facing -Z
        Billboard,  // always faces the camera, centred on its Transform
    };

    BillboardShape shape = BillboardShape::Circle;
    Facing facing = Facing::Up;
    glm::vec2 size{1.f};  // world units, multiplied by the Transform's scale
    glm::vec4 color{1.f};
    std::shared_ptr<Texture> texture;  // for BillboardShape::Texture
    // Draw order among sprites at the same distance (ground markers under effects).
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hm
