/*
 * Rasterises seven procedural shapes into the distance atlas when a ShapeSet is constructed. Each
 * shape is described in a unit box with y pointing up, as a closed polygon or as strokes, and
 * ShapeDistance gives the signed distance to its edge, positive inside. The constructor samples
 * that distance at pixel centres, encodes it in bytes, uploads it and keeps the texture
 * coordinates in uv_, which Uv then reads by shape.
 */
#include "engine/ui/ShapeSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace hm {
namespace {

using Points = std::vector<glm::vec2>;

// Projects p on the line through a and b and clamps the foot to the segment. The two ends must
// differ, or the division is 0 by 0.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - (a + t * ab));
}

// Signed distance to a closed polygon, positive inside (even-odd rule).
float PolygonDistance(glm::vec2 p, const Points& poly) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
        // An edge counts only when its ends lie on different sides of p's height, which also keeps
        // the division by their y difference away from zero.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside ? d : -d;
}

// Signed distance to a stroke of the given width along an open polyline.
float StrokeDistance(glm::vec2 p, const Points& line, float width) {
    float d = 1e9f;
    for (size_t i = 1; i < line.size(); ++i) d = std::min(d, SegmentDistance(p, line[i - 1], line[i]));
    // With a width of 0.2, a point 0.03 off the line gives 0.07, inside. The distance to a
    // segment's end is radial, so the stroke has round caps and joints.
    return width * 0.5f - d;
}

Points Star() {
    Points pts;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 0.5f : 0.2f;
        const float a = pi / 2.f + float(i) * pi / 5.f;
        pts.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
    }
    return pts;
}

Points Heart() {
    Points pts;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 96; ++i) {
        const float t = 2.f * pi * float(i) / 96.f;
        const float x = 16.f * std::pow(std::sin(t), 3.f);
        const float y = 13.f * std::cos(t) - 5.f * std::cos(2 * t) - 2.f * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({0.5f + x / 34.f, 0.56f + y / 34.f});
    }
    return pts;
}

float ShapeDistance(SpriteShape shape, glm::vec2 p) {
    static const Points star = Star();
    static const Points heart = Heart();
    static const Points arrow = {{0.06f, 0.38f}, {0.54f, 0.38f}, {0.54f, 0.14f}, {0.96f, 0.5f},
                                 {0.54f, 0.86f}, {0.54f, 0.62f}, {0.06f, 0.62f}};
    static const Points triangle = {{0.5f, 0.94f}, {0.06f, 0.1f}, {0.94f, 0.1f}};
    switch (shape) {
        case SpriteShape::Star:
            return PolygonDistance(p, star);
        case SpriteShape::Heart:
            return PolygonDistance(p, heart);
        case SpriteShape::Arrow:
            return PolygonDistance(p, arrow);
        case SpriteShape::Triangle:
            return PolygonDistance(p, triangle);
        case SpriteShape::Check:
            return StrokeDistance(p, {{0.12f, 0.52f}, {0.4f, 0.22f}, {0.9f, 0.78f}}, 0.18f);
        case SpriteShape::Cross:
            // The larger signed distance is the union of the two bars.
            return std::max(StrokeDistance(p, {{0.16f, 0.16f}, {0.84f, 0.84f}}, 0.2f),
                            StrokeDistance(p, {{0.16f, 0.84f}, {0.84f, 0.16f}}, 0.2f));
        case SpriteShape::Plus:
            return std::max(StrokeDistance(p, {{0.12f, 0.5f}, {0.88f, 0.5f}}, 0.22f),
                            StrokeDistance(p, {{0.5f, 0.12f}, {0.5f, 0.88f}}, 0.22f));
        default:
            return -1.f;
    }
}

}  // namespace

ShapeSet::ShapeSet(TextureAtlas& atlas) {
    const int n = kRasterSize + 2 * kSpread;
    std::vector<uint8_t> pixels(size_t(n) * size_t(n));
    for (SpriteShape shape : {SpriteShape::Star, SpriteShape::Heart, SpriteShape::Arrow, SpriteShape::Check,
                              SpriteShape::Cross, SpriteShape::Plus, SpriteShape::Triangle}) {
        auto region = atlas.Allocate(n, n);
        // When the atlas has no room, the shapes left over keep zero coordinates.
        if (!region) break;
        // Row 0 of the atlas region is the top of the picture, as with glyphs.
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const glm::vec2 p{(float(x - kSpread) + 0.5f) / float(kRasterSize),
                                  1.f - (float(y - kSpread) + 0.5f) / float(kRasterSize)};
                const float d = ShapeDistance(shape, p) * float(kRasterSize);
                // The outline gives 128; 3 pixels outside gives 64, and 6 inside gives 256,
                // clamped to 255.
                pixels[size_t(y) * size_t(n) + size_t(x)] =
                    uint8_t(std::clamp(128.f + d / float(kSpread) * 128.f, 0.f, 255.f));
            }
        }
        atlas.Write(*region, pixels.data(), n);
        const glm::vec4 full = atlas.UvRect(*region);
        // The 6-pixel margin is cut off again, so the stored coordinates span only the 64 pixels
        // of the unit box, not the whole 76-pixel region.
        const float du = float(kSpread) / float(atlas.width()), dv = float(kSpread) / float(atlas.height());
        uv_[size_t(shape)] = {full.x + du, full.y + dv, full.z - du, full.w - dv};
    }
}

}  // namespace hm
