#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace hm {

class Mesh;

// A flat ring that fills clockwise from the top, in its object's XY plane facing -Z: the timer
// that stands over a growing field. The prefab draws mesh with a MeshRenderer; headless runs
// keep only the numbers.
class RadialFill : public Component {
public:
    RadialFill();

    float fillAmount = 0.f;  // 0 to 1
    float radius = 0.5f;     // to the outer edge
    float width = 0.14f;
    int segments = 48;  // over the full circle

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    // Rebuilds the ring when the fill changed.
    void LateUpdate() override;
    void Rebuild();

private:
    std::shared_ptr<Mesh> mesh_;
    float built_ = -1.f;
};

}  // namespace hm
