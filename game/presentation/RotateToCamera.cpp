/*
 * Turns the object a share of the way to the main camera's rotation each frame, so the gap shrinks
 * smoothly.
 */
#include "game/presentation/RotateToCamera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace hm {

void RotateToCamera::Update() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // A frame of 0.02 s covers 0.2 of the gap; from 0.1 s on, the clamp stops at the full turn
    // instead of overshooting.
    const float t = std::clamp(Time::deltaTime() * kTurnRate, 0.f, 1.f);
    glm::quat from = transform()->rotation();
    glm::quat to = camera->transform()->rotation();
    // Linear, normalised, along the shorter way round.
    if (glm::dot(from, to) < 0.f) to = -to;
    transform()->SetRotation(glm::normalize(from * (1.f - t) + to * t));
}

}  // namespace hm
