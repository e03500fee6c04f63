#include "game/farm/RadialFill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace hm {

RadialFill::RadialFill() : mesh_(std::make_shared<Mesh>()) {}

void RadialFill::LateUpdate() {
    if (const Camera* camera = Camera::main()) transform()->SetRotation(camera->transform()->rotation());
    if (fillAmount != built_) Rebuild();
}

void RadialFill::Rebuild() {
    built_ = fillAmount;
    mesh_->vertices.clear();
    mesh_->indices.clear();
    AddArc(1.f, 0.f, backColor);
    // A hair nearer the camera than the back ring, so the two never fight for a pixel.
    AddArc(std::clamp(fillAmount, 0.f, 1.f), -0.01f, fillColor);
    mesh_->MarkChanged();
}

void RadialFill::AddArc(float fill, float z, const glm::vec4& color) {
    if (fill <= 0.f) return;
    const int steps = std::max(1, int(std::ceil(fill * float(segments))));
    const float inner = std::max(0.f, radius - width);
    const uint32_t first = uint32_t(mesh_->vertices.size());
    for (int i = 0; i <= steps; ++i) {
        // Clockwise from the top as seen from -Z, where the camera stands.
        const float a = 6.2831853f * fill * float(i) / float(steps);
        const glm::vec3 dir(std::sin(a), std::cos(a), 0.f);
        for (float r : {inner, radius}) {
            Vertex v;
            v.position = dir * r + glm::vec3(0.f, 0.f, z);
            v.normal = glm::vec3(0.f, 0.f, -1.f);
            v.color = color;
            mesh_->vertices.push_back(v);
        }
        if (i > 0) {
            const uint32_t b = first + uint32_t(2 * i);
            mesh_->indices.insert(mesh_->indices.end(), {b - 2, b - 1, b, b, b - 1, b + 1});
        }
    }
}

}  // namespace hm
