#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace hm {

class Mesh;

// A ring that fills clockwise from the top over a darker full ring, in its object's XY plane
// facing -Z: the timer that stands over a growing field. It turns to face the main camera, so a
// field placed at any angle shows it the same way. The prefab draws mesh with a MeshRenderer;
// headless runs keep only the numbers.
// Built by FieldPrefab, as a field's growth timer (game/prefabs/FieldPrefab.h).
class RadialFill : public Component {
public:
    RadialFill();

    float fillAmount = 0.f;  // 0 to 1
    float radius = 0.6f;     // to the outer edge
    float width = 0.16f;
    int segments = 48;  // over the full circle
    glm::vec4 fillColor{0.61f, 0.88f, 0.36f, 1.f};
    glm::vec4 backColor{0.23f, 0.16f, 0.1f, 0.55f};

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    // Faces the main camera and rebuilds the ring when the fill changed.
    void LateUpdate() override;
    void Rebuild();

private:
    void AddArc(float fill, float z, const glm::vec4& color);

    std::shared_ptr<Mesh> mesh_;
    float built_ = -1.f;
};

}  // namespace hm
