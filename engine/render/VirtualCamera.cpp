/*
 * Works out the pose a virtual camera asks for from its follow and look-at targets, and lists the
 * camera in RenderRegistry while enabled.
 */
#include "engine/render/VirtualCamera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace hm {
namespace {
uint64_t activations = 0;
}

VirtualCamera::State VirtualCamera::Evaluate() const {
    State s;
    const Transform* self = transform();
    Transform* followT = follow.Get();
    s.position = followT ? followT->position() + followOffset : self->position();
    s.rotation = self->rotation();
    if (Transform* target = lookAt.Get()) {
        glm::vec3 dir = target->position() - s.position;
        // A target at the camera's own position gives no direction to normalise, so the
        // Transform's rotation stays.
        if (glm::dot(dir, dir) > 1e-10f) {
            dir = glm::normalize(dir);
            glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
            s.rotation = glm::quatLookAtLH(dir, up);
        }
    }
    s.fieldOfView = fieldOfView;
    return s;
}

void VirtualCamera::OnEnable() {
    // Counting starts at 1 and rises on each enabling, so re-enabling a camera makes it the most
    // recent.
    activationOrder_ = ++activations;
    RenderRegistry::Add(RenderRegistry::Get().virtualCameras, this);
}

void VirtualCamera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().virtualCameras, this);
}

}  // namespace hm
