#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace hm {

// A perspective camera looking along its Transform's +Z. Viewport points run from (0, 0) at the
// bottom left to (1, 1) at the top right of the camera's rect; screen points are pixels of
// Screen with the origin at the bottom left; the z of either is the distance in front of the
// camera in world units.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    glm::vec4 rect{0.f, 0.f, 1.f, 1.f};  // normalised viewport: x, y, width, height
    glm::vec4 backgroundColor{0.62f, 0.80f, 0.93f, 1.f};
    // Among enabled cameras the lowest depth draws first.
    int depth = 0;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // Rays start on the near plane and point away from the camera; z of the point is ignored.
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hm
