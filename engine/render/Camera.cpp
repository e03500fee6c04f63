/*
 * Converts points between world, viewport and screen space, and keeps enabled cameras in
 * RenderRegistry's list, where main() looks them up. World to screen goes through viewport space,
 * and screen to world comes back the same way. Matrices and conversions are worked out from the
 * Transform, the fields and Screen on each call, so a change to any of them shows in the next
 * result.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

namespace hm {

Camera* Camera::main() {
    Camera* first = nullptr;
    // The tag wins wherever it stands in the list, so the search goes on past the first camera.
    for (Camera* c : RenderRegistry::Get().cameras) {
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    return std::max(1, int(std::lround(rect.z * float(Screen::width()))));
}
int Camera::pixelHeight() const {
    // At least 1, so aspect() doesn't divide by zero when the window or rect has no height.
    return std::max(1, int(std::lround(rect.w * float(Screen::height()))));
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    glm::vec3 eye = t->position();
    glm::quat r = t->rotation();
    return glm::lookAtLH(eye, eye + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.f);
    glm::vec4 clip = projectionMatrix() * view;
    // A point level with the camera has w = 0. Behind it w is negative, which mirrors x and y, so
    // callers must check that z is positive.
    float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
    float d = viewport.z;
    // With a 60 degree view, halfH is 0.577, so viewport (0.5, 1, 10) gives local (0, 5.77, 10).
    glm::vec3 local{(viewport.x * 2.f - 1.f) * halfH * aspect() * d, (viewport.y * 2.f - 1.f) * halfH * d, d};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {(rect.x + v.x * rect.z) * w, (rect.y + v.y * rect.w) * h, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    float w = float(Screen::width()), h = float(Screen::height());
    // With rect (0.5, 0, 0.5, 1) on a screen 1000 wide, x = 750 gives (0.75 - 0.5) / 0.5 = 0.5.
    // The rect's width and height must not be 0.
    return {(s.x / w - rect.x) / rect.z, (s.y / h - rect.y) / rect.w, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Needs nearClipPlane above 0; at 0 the two points coincide and there is no direction to
    // normalise.
    return {onNear, glm::normalize(onNear - transform()->position())};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().cameras, this);
}
void Camera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().cameras, this);
}

}  // namespace hm
