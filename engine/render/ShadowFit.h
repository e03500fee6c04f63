#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace hm {

class Camera;

// Fitting the sun's shadow map to what the camera sees. Plain math, no GL: the renderer draws
// the shadow casters through the matrix FitShadow returns.

// Where shadows are seen: the ground and what stands on it, up to this height (metres).
inline constexpr float kShadowTop = 6.f;
// Around the fitted area, for the soft edge's kernel and things a little taller.
inline constexpr float kShadowMargin = 2.f;
// The fitted square's side is rounded up to this step, so its texel size, and with it the
// shadows' edges, stays put while the camera moves.
inline constexpr float kShadowSideStep = 4.f;

// The corners of the part of the camera's view between the ground and kShadowTop,
// nearer than farD: the frustum's corners inside that slab and its edges' crossings of the
// slab's two planes. Empty when the camera sees none of the slab.
std::vector<glm::vec3> ShadowReceiverCorners(const Camera& cam, float farD);

// An orthographic light view over the part of the camera's view that shows shadows (the
// visible ground and what stands on it, up to RenderSettings::shadowDistance), reaching back
// toward the sun (dir, where its light goes) for the casters that shade it from outside the view.
// Its position is snapped to whole texels of a size × size map and its side to steps, so the
// shadows do not crawl as the camera moves; *texelWorld is one texel's side in metres.
glm::mat4 FitShadow(const Camera& cam, const glm::vec3& dir, int size, float* texelWorld);

}  // namespace hm
