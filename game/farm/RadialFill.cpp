#include "game/farm/RadialFill.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace hm {

RadialFill::RadialFill() : mesh_(std::make_shared<Mesh>()) {}

void RadialFill::LateUpdate() {
    if (fillAmount != built_) Rebuild();
}

void RadialFill::Rebuild() {
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    built_ = fillAmount;
    mesh_->vertices.clear();
    mesh_->indices.clear();
    const int steps = std::max(1, int(std::ceil(fill * float(segments))));
    const float inner = std::max(0.f, radius - width);
    if (fill > 0.f) {
        for (int i = 0; i <= steps; ++i) {
            // Clockwise from the top as seen from -Z, where the camera stands.
            const float a = 6.2831853f * fill * float(i) / float(steps);
            const glm::vec3 dir(std::sin(a), std::cos(a), 0.f);
            for (float r : {inner, radius}) {
                Vertex v;
                v.position = dir * r;
                v.normal = glm::vec3(0.f, 0.f, -1.f);
                mesh_->vertices.push_back(v);
            }
            if (i > 0) {
                const uint32_t b = uint32_t(2 * i);
                mesh_->indices.insert(mesh_->indices.end(), {b - 2, b - 1, b, b, b - 1, b + 1});
            }
        }
    }
    mesh_->MarkChanged();
}

}  // namespace hm
