#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"

namespace hm {

// How the interface shader colours a quad.
enum class UiDrawMode : uint8_t {
    Shape = 0,     // rounded rectangle, circle or ring, computed exactly per pixel, with an inner outline
    Shadow = 1,    // the soft shadow of a rounded rectangle
    Distance = 2,  // a glyph or shape from the distance atlas, with an outer outline
    Icon = 3,      // a premultiplied colour picture from the icon atlas
};

// One corner of an interface quad. Positions are drawable pixels (origin bottom-left); `local`
// and `halfSize` are the shape's own frame in pixels, so rounding, outlines and radial fills
// stay exact under rotation and scale.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;     // from the shape's centre
    glm::vec2 halfSize;  // of the shape
    uint32_t color;      // RGBA8, straight alpha
    uint32_t outlineColor;
    glm::vec4 params;  // mode, radius (Shape) or pixels per atlas texel (Distance), outline, softness or ring
    glm::vec4 fill;    // radial fill: amount (1: whole), start angle (radians), direction (+1 ccw, -1 cw)
    glm::vec4 clip;    // x0, y0, x1, y1 in drawable pixels
};

struct UiQuad {
    Rect geometry;  // what is drawn, in the element's local units
    Rect shape;     // the rectangle the shape and its texture coordinates span (usually geometry)
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0 (top row), u1, v1 over `shape`
    UiDrawMode mode = UiDrawMode::Shape;
    glm::vec4 color{1.f};
    glm::vec4 outlineColor{0.f};
    float radius = 0.f;     // local units (Shape, Shadow)
    float outline = 0.f;    // local units
    float softness = 0.f;   // local units (Shadow, Distance)
    float ring = 0.f;       // ring thickness in local units; 0 for a filled shape
    float texelSize = 0.f;  // Distance: local units per atlas texel
    float radialAmount = 1.f;
    float radialStart = 0.f;
    float radialDirection = -1.f;
};

// The vertices and indices of interface quads, built on the CPU each frame (no GL needed).
class UiMesh {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        opaque_ = Rect{};
    }
    // Adds a quad transformed by the element's local-to-screen matrix and cut to the clip rect.
    void AddQuad(const glm::mat4& localToScreen, const Rect& clip, const UiQuad& quad);
    size_t quadCount() const { return indices.size() / 6; }
    // True when one quad alone paints every pixel of the screen rectangle opaquely.
    bool Covers(const Rect& screen) const;
    // The largest fully opaque quad so far, as Covers sees it.
    const Rect& opaque() const { return opaque_; }
    // Appends quads of another mesh (vertices from firstVertex, indices from firstIndex, which
    // point at those vertices only) whose largest opaque quad is opaque.
    void Append(const UiMesh& from, size_t firstVertex, size_t vertexCount, size_t firstIndex,
                size_t indexCount, const Rect& opaque);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

private:
    Rect opaque_;  // the largest fully opaque, square-cornered, upright quad so far
};

uint32_t PackColor(const glm::vec4& color);

}  // namespace hm
