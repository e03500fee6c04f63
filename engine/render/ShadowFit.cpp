/*
 * Fits an orthographic light matrix around the part of the camera's view where shadows show.
 * ShadowReceiverCorners cuts the view frustum with the slab of heights that receive shadows;
 * FitShadow turns those points into light space, bounds them with a square, steadies its size and
 * position, and adds depth toward the sun.
 */
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace hm {

std::vector<glm::vec3> ShadowReceiverCorners(const Camera& cam, float farD) {
    const float nearD = cam.nearClipPlane;
    glm::vec3 c[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float y : {0.f, 1.f})
            for (float x : {0.f, 1.f}) c[k++] = cam.ViewportToWorldPoint({x, y, d});
    // Corner numbers are bits: 1 for right, 2 for top, 4 for far. Each pair differs in one bit,
    // which gives the frustum's twelve edges.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<glm::vec3> out;
    for (const glm::vec3& p : c)
        if (p.y >= 0.f && p.y <= kShadowTop) out.push_back(p);
    for (const auto& e : kEdges) {
        const glm::vec3 a = c[e[0]], b = c[e[1]];
        for (float h : {0.f, kShadowTop}) {
            // An endpoint exactly on the plane was already added as a corner. Skipping it, and
            // edges that stay on one side, also keeps the divisor below from being zero.
            if ((a.y - h) * (b.y - h) >= 0.f) continue;
            // With a.y = 10, b.y = -2 and h = 6 the fraction is -4 / -12, a third of the way from
            // a to b.
            out.push_back(a + (b - a) * ((h - a.y) / (b.y - a.y)));
        }
    }
    return out;
}

glm::mat4 FitShadow(const Camera& cam, const glm::vec3& dir, int size, float* texelWorld) {
    const RenderSettings& rs = RenderSettings::Get();
    float nearD = cam.nearClipPlane,
          farD = std::max(nearD + 0.1f, std::min(cam.farClipPlane, rs.shadowDistance));
    // Under a nearly vertical sun, Y would be almost parallel to dir and lookAtLH's cross product
    // would collapse, so Z serves as up.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    glm::mat4 rot = glm::lookAtLH(glm::vec3(0.f), dir, up);

    std::vector<glm::vec3> points = ShadowReceiverCorners(cam, farD);
    if (points.empty()) {
        // Looking away from the ground: cover the whole view up to the shadow distance.
        for (float d : {nearD, farD})
            for (float y : {0.f, 1.f})
                for (float x : {0.f, 1.f}) points.push_back(cam.ViewportToWorldPoint({x, y, d}));
    }
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : points) {
        const glm::vec3 l = glm::vec3(rot * glm::vec4(p, 1.f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    float half = 0.5f * std::max(hi.x - lo.x, hi.y - lo.y) + kShadowMargin;
    // A 37 m extent gives 18.5 + 2 = 20.5, rounded up to 24; a 2048 map then has texels of 48 /
    // 2048, about 0.023 m.
    half = std::ceil(half / kShadowSideStep) * kShadowSideStep;
    float texel = 2.f * half / float(size);
    glm::vec3 c = (lo + hi) * 0.5f;
    // rot turns about the world origin, so for an unchanged sun and texel size this grid stays
    // fixed in the world.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Reach back far enough for casters outside the view (a tall roof behind the camera).
    float back = 0.5f * (hi.z - lo.z) + 60.f;
    float front = 0.5f * (hi.z - lo.z) + kShadowMargin;
    // Light-space z grows along dir, so casters toward the sun have smaller z. The shift puts c.z
    // - back at depth 0, and the range ends at c.z + front.
    glm::mat4 view = glm::translate(glm::mat4(1.f), -glm::vec3(c.x, c.y, c.z - back)) * rot;
    glm::mat4 proj = glm::orthoLH_NO(-half, half, -half, half, 0.f, back + front);
    *texelWorld = texel;
    return proj * view;
}

}  // namespace hm
