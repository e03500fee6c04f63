/*
 * Turns interface quads into the vertices and indices the renderer draws, four vertices and six
 * indices to a quad. AddQuad takes corners and lengths from local units to screen pixels, while
 * Append copies finished quads from one mesh to another. Both carry forward the largest opaque
 * rectangle, which Covers compares with the screen.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace hm {

uint32_t PackColor(const glm::vec4& c) {
    // Red lands in the lowest byte: {1, 0.5, 0, 1} packs to 0xFF0080FF, as 127.5 rounds to 128.
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UiMesh::AddQuad(const glm::mat4& m, const Rect& clip, const UiQuad& q) {
    if (q.geometry.Empty() || q.shape.Empty()) return;
    const glm::vec2 scale{glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))};
    if (scale.x <= 0.f || scale.y <= 0.f) return;
    const float px = 0.5f * (scale.x + scale.y);

    const glm::vec2 corners[4] = {{q.geometry.min.x, q.geometry.min.y},
                                  {q.geometry.max.x, q.geometry.min.y},
                                  {q.geometry.max.x, q.geometry.max.y},
                                  {q.geometry.min.x, q.geometry.max.y}};
    glm::vec2 screen[4];
    Rect bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (int i = 0; i < 4; ++i) {
        screen[i] = glm::vec2(m * glm::vec4(corners[i], 0.f, 1.f));
        bounds.min = glm::min(bounds.min, screen[i]);
        bounds.max = glm::max(bounds.max, screen[i]);
    }
    // Only a quad wholly outside the clip is dropped here. A partly clipped one keeps its corners,
    // and the shader discards pixels by v.clip.
    if (bounds.Intersect(clip).Empty()) return;

    const glm::vec2 center = q.shape.center();
    const glm::vec2 shapeSize = q.shape.size();
    UiVertex v{};
    v.halfSize = shapeSize * 0.5f * scale;
    v.color = PackColor(q.color);
    v.outlineColor = PackColor(q.outlineColor);
    const float second = q.mode == UiDrawMode::Distance ? q.texelSize * px : q.radius * px;
    v.params = {float(int(q.mode)), second, q.outline * px, (q.ring > 0.f ? q.ring : q.softness) * px};
    v.fill = {q.radialAmount, q.radialStart, q.radialDirection, 0.f};
    v.clip = {clip.min.x, clip.min.y, clip.max.x, clip.max.y};

    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) {
        v.position = screen[i];
        v.local = (corners[i] - center) * scale;
        const glm::vec2 t = (corners[i] - q.shape.min) / shapeSize;
        // The edge at shape.min.y takes uv.w, the bottom row, because uv.y is the top one.
        // Geometry larger than the shape gives t outside 0 to 1.
        v.uv = {q.uv.x + t.x * (q.uv.z - q.uv.x), q.uv.w + t.y * (q.uv.y - q.uv.w)};
        vertices.push_back(v);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);

    const bool upright = m[0][1] == 0.f && m[1][0] == 0.f;
    // Whatever lets the background through disqualifies a quad, since Covers promises that nothing
    // behind shows.
    const bool solid = q.mode == UiDrawMode::Shape && q.radius <= 0.f && q.ring <= 0.f && q.softness <= 0.f &&
                       q.radialAmount >= 1.f && q.color.a >= 1.f &&
                       (q.outline <= 0.f || q.outlineColor.a >= 1.f);
    if (upright && solid) {
        const Rect painted = bounds.Intersect(clip);
        if (painted.width() * painted.height() > opaque_.width() * opaque_.height()) opaque_ = painted;
    }
}

void UiMesh::Append(const UiMesh& from, size_t firstVertex, size_t vertexCount, size_t firstIndex,
                    size_t indexCount, const Rect& opaque) {
    // Taken before the insert, while size() is still the old count. It may wrap and still be
    // right: copying from vertex 8 onto 4 vertices shifts by -4 modulo 2^32, so index 9 becomes 5.
    const uint32_t shift = uint32_t(vertices.size()) - uint32_t(firstVertex);
    const auto v = from.vertices.begin() + long(firstVertex);
    vertices.insert(vertices.end(), v, v + long(vertexCount));
    const auto i = from.indices.begin() + long(firstIndex);
    const size_t start = indices.size();
    indices.insert(indices.end(), i, i + long(indexCount));
    for (size_t k = start; k < indices.size(); ++k) indices[k] += shift;
    if (opaque.width() * opaque.height() > opaque_.width() * opaque_.height()) opaque_ = opaque;
}

bool UiMesh::Covers(const Rect& screen) const {
    return !opaque_.Empty() && opaque_.min.x <= screen.min.x && opaque_.min.y <= screen.min.y &&
           opaque_.max.x >= screen.max.x && opaque_.max.y >= screen.max.y;
}

}  // namespace hm
