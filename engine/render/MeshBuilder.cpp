/*
 * Builds meshes out of simple shapes, appended to one growing list of vertices and indices. The
 * current colour and transform are baked into each vertex as it is added, so SetColor and
 * SetTransform affect only the shapes that follow. Box, RoundedBox and Plane lay out their own
 * grids, while the round shapes hand a profile to Lathe and close flat ends with Disk. Triangles
 * go through AddTriangle or AddFacetedTriangle, which settle the winding from the normals, so
 * shapes needn't care about corner order. Build copies the lists into a new Mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace hm {
namespace {
constexpr float kTau = glm::two_pi<float>();
}

MeshBuilder& MeshBuilder::SetColor(const glm::vec4& color) {
    color_ = color;
    return *this;
}

MeshBuilder& MeshBuilder::SetTransform(const glm::mat4& m) {
    transform_ = m;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale. It
    // needs an invertible matrix, so no axis may be scaled to 0.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
    return *this;
}

MeshBuilder& MeshBuilder::SetTransform(const glm::vec3& position, const glm::vec3& eulerDegrees,
                                       const glm::vec3& scale) {
    // Applied right to left: scale, then rotate, then move. The result replaces the previous
    // transform and doesn't add to it.
    glm::mat4 m = glm::translate(glm::mat4(1.f), position) *
                  glm::mat4_cast(Transform::EulerToQuat(eulerDegrees)) * glm::scale(glm::mat4(1.f), scale);
    return SetTransform(m);
}

uint32_t MeshBuilder::AddVertex(const glm::vec3& localPos, const glm::vec3& localNormal,
                                const glm::vec2& uv) {
    Vertex v;
    v.position = glm::vec3(transform_ * glm::vec4(localPos, 1.f));
    glm::vec3 n = normalMatrix_ * localNormal;
    float len = glm::length(n);
    // A normal too short to normalise becomes straight up, which avoids a division by zero.
    v.normal = len > 1e-8f ? n / len : glm::vec3(0.f, 1.f, 0.f);
    v.color = color_;
    v.uv = uv;
    vertices_.push_back(v);
    return uint32_t(vertices_.size() - 1);
}

// Takes indices of vertices already added. Their positions are already transformed, so the winding
// also comes out right under a mirroring transform.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3& pa = vertices_[a].position;
    const glm::vec3& pb = vertices_[b].position;
    const glm::vec3& pc = vertices_[c].position;
    glm::vec3 cross = glm::cross(pb - pa, pc - pa);
    // The cross product's length is twice the area, so this drops areas below about 5e-8. The
    // vertices stay in the list, which keeps grid indices valid.
    if (glm::dot(cross, cross) < 1e-14f) return;  // degenerate (a cone's tip, a sphere's pole)
    glm::vec3 outward =
        glm::vec3(vertices_[a].normal) + glm::vec3(vertices_[b].normal) + glm::vec3(vertices_[c].normal);
    // In this left-handed world a triangle that is counter-clockwise to its viewer has its cross
    // product pointing away from the viewer, so it must oppose the outward normal.
    if (glm::dot(cross, outward) > 0.f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

// Gives the triangle three vertices of its own, all with the face's normal, so no shading is
// smoothed across its edges. The outward vector only picks the side and needn't have unit length.
void MeshBuilder::AddFacetedTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                     const glm::vec3& outward) {
    glm::vec3 wa = glm::vec3(transform_ * glm::vec4(a, 1.f));
    glm::vec3 wb = glm::vec3(transform_ * glm::vec4(b, 1.f));
    glm::vec3 wc = glm::vec3(transform_ * glm::vec4(c, 1.f));
    glm::vec3 cross = glm::cross(wb - wa, wc - wa);
    float len = glm::length(cross);
    if (len < 1e-7f) return;
    glm::vec3 n = cross / len;
    if (glm::dot(n, normalMatrix_ * outward) < 0.f) n = -n;
    uint32_t base = uint32_t(vertices_.size());
    for (const glm::vec3& p : {wa, wb, wc}) {
        Vertex v;
        v.position = p;
        v.normal = n;
        v.color = color_;
        vertices_.push_back(v);
    }
    // n is the cross product's direction, perhaps flipped. If it wasn't flipped, the cross product
    // points outward and two corners must be swapped, by the same rule as in AddTriangle.
    if (glm::dot(cross, n) > 0.f)
        indices_.insert(indices_.end(), {base, base + 2, base + 1});
    else
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

MeshBuilder& MeshBuilder::Box(const glm::vec3& size) {
    glm::vec3 h = size * 0.5f;
    // Each of the six faces gets its own four vertices, 24 in all, so the edges stay sharp.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            glm::vec3 n(0.f);
            n[axis] = sign;
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint32_t idx[4];
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.f);
                p[axis] = sign * h[axis];
                // k walks around the face: (-, -), (+, -), (+, +), (-, +). Corners 0 and 2 are
                // therefore opposite, and the two triangles below share that diagonal.
                p[u] = (k == 1 || k == 2) ? h[u] : -h[u];
                p[v] = (k >= 2) ? h[v] : -h[v];
                idx[k] = AddVertex(p, n, {k == 1 || k == 2 ? 1.f : 0.f, k >= 2 ? 1.f : 0.f});
            }
            AddTriangle(idx[0], idx[1], idx[2]);
            AddTriangle(idx[0], idx[2], idx[3]);
        }
    return *this;
}

MeshBuilder& MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int segments) {
    glm::vec3 h = size * 0.5f;
    // No more than half the shortest side: a box of (2, 1, 1) allows at most 0.5.
    float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
    segments = std::max(1, segments);
    // Sample coordinates along one axis: the rounded edge zones are sampled at even angles, so
    // each face carries half of every rounded edge (up to 45 degrees) and seams line up.
    auto samples = [&](float half) {
        std::vector<float> s;
        float inner = half - r;
        // With half = 1, r = 0.2 and two segments this gives -1, -0.883, -0.8, and the second loop
        // mirrors it with 0.8, 0.883, 1. The wide gap between -0.8 and 0.8 is the flat part of the
        // face.
        for (int k = segments; k >= 0; --k)
            s.push_back(-inner - r * std::tan(glm::quarter_pi<float>() * float(k) / float(segments)));
        for (int k = 0; k <= segments; ++k)
            s.push_back(inner + r * std::tan(glm::quarter_pi<float>() * float(k) / float(segments)));
        return s;
    };
    // The box shrunk by r on every side; the rounded surface is all the points at distance r from
    // it.
    glm::vec3 inner = h - glm::vec3(r);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<float> su = samples(h[u]), sv = samples(h[v]);
            uint32_t base = uint32_t(vertices_.size());
            // Rows run along v and columns along u, so sample (i, j) is vertex base + j * cols +
            // i, as the triangle loop below expects.
            for (float b : sv)
                for (float a : su) {
                    glm::vec3 p(0.f);
                    p[axis] = sign * h[axis];
                    p[u] = a;
                    p[v] = b;
                    // The nearest point of the inner box. From there the vertex goes r along the
                    // direction to p, which leaves flat areas in place and pulls edges and corners
                    // onto the arc.
                    glm::vec3 core = glm::clamp(p, -inner, inner);
                    glm::vec3 d = p - core;
                    glm::vec3 n = glm::length(d) > 1e-8f ? glm::normalize(d) : glm::vec3(0.f);
                    // Without rounding p lies on the inner box itself, so d is zero and the face
                    // has to supply the normal. The samples then repeat, and AddTriangle drops the
                    // empty triangles between them.
                    if (r <= 0.f) n[axis] = sign;
                    AddVertex(core + n * r + (r <= 0.f ? d : glm::vec3(0.f)), n);
                }
            uint32_t cols = uint32_t(su.size());
            for (uint32_t j = 0; j + 1 < sv.size(); ++j)
                for (uint32_t i = 0; i + 1 < cols; ++i) {
                    uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
                    AddTriangle(a, b, d);
                    AddTriangle(a, d, c);
                }
        }
    return *this;
}

// Lies flat in XZ facing up, with size.y measured along Z. Four subdivisions give 5 x 5 vertices
// and 32 triangles.
MeshBuilder& MeshBuilder::Plane(const glm::vec2& size, int subdivisions) {
    int n = std::max(1, subdivisions);
    uint32_t base = uint32_t(vertices_.size());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = float(i) / float(n), v = float(j) / float(n);
            AddVertex({(u - 0.5f) * size.x, 0.f, (v - 0.5f) * size.y}, {0.f, 1.f, 0.f}, {u, v});
        }
    uint32_t cols = uint32_t(n + 1);
    for (uint32_t j = 0; j < uint32_t(n); ++j)
        for (uint32_t i = 0; i < uint32_t(n); ++i) {
            uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
            AddTriangle(a, b, d);
            AddTriangle(a, d, c);
        }
    return *this;
}

// Turns the profile around the Y axis. Each profile point makes one ring from its radius and
// height, with a normal given as an outward and an upward part. Only neighbouring points are
// joined, so a closed outline must repeat its first point. At least two points are needed, since
// the v coordinate divides by rows - 1.
void MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, int segments, bool faceted) {
    segments = std::max(3, segments);
    auto pos = [&](int i, int j) {
        // The modulo gives the last column exactly the same angle as the first, so rounding can't
        // open a crack at the seam.
        float t = kTau * float(i % segments) / float(segments);
        return glm::vec3(profile[j].radius * std::cos(t), profile[j].y, profile[j].radius * std::sin(t));
    };
    auto nrm = [&](int i, int j) {
        float t = kTau * float(i % segments) / float(segments);
        return glm::vec3(profile[j].normalRadius * std::cos(t), profile[j].normalY,
                         profile[j].normalRadius * std::sin(t));
    };
    int rows = int(profile.size());
    if (faceted) {
        for (int j = 0; j + 1 < rows; ++j)
            for (int i = 0; i < segments; ++i) {
                // The sum of the four corner normals is enough to tell which side is out.
                glm::vec3 out = nrm(i, j) + nrm(i + 1, j) + nrm(i, j + 1) + nrm(i + 1, j + 1);
                AddFacetedTriangle(pos(i, j), pos(i + 1, j), pos(i + 1, j + 1), out);
                AddFacetedTriangle(pos(i, j), pos(i + 1, j + 1), pos(i, j + 1), out);
            }
        return;
    }
    uint32_t base = uint32_t(vertices_.size());
    // One column more than there are segments: the seam's vertices are doubled so that u can run
    // up to 1 there and start again from 0.
    uint32_t cols = uint32_t(segments + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i <= segments; ++i)
            AddVertex(pos(i, j), nrm(i, j), {float(i) / float(segments), float(j) / float(rows - 1)});
    for (uint32_t j = 0; j + 1 < uint32_t(rows); ++j)
        for (uint32_t i = 0; i < uint32_t(segments); ++i) {
            uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
            AddTriangle(a, b, d);
            AddTriangle(a, d, c);
        }
}

// A fan around a centre vertex. It has its own rim vertices with a vertical normal, so the edge to
// a cylinder's side stays sharp. Callers make sure segments is at least 3.
void MeshBuilder::Disk(float radius, float y, bool up, int segments) {
    glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    uint32_t centre = AddVertex({0.f, y, 0.f}, n, {0.5f, 0.5f});
    uint32_t first = uint32_t(vertices_.size());
    for (int i = 0; i < segments; ++i) {
        float t = kTau * float(i) / float(segments);
        AddVertex({radius * std::cos(t), y, radius * std::sin(t)}, n,
                  {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    // The modulo joins the last rim vertex back to the first.
    for (int i = 0; i < segments; ++i)
        AddTriangle(centre, first + uint32_t(i), first + uint32_t((i + 1) % segments));
}

MeshBuilder& MeshBuilder::Disc(float radius, int segments) {
    Disk(radius, 0.f, true, std::max(3, segments));
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, bool faceted) {
    segments = std::max(3, segments);
    float h = height * 0.5f;
    // Both points have a purely sideways normal, which shades the side as round but straight up
    // and down.
    Lathe({{radius, -h, 1.f, 0.f}, {radius, h, 1.f, 0.f}}, segments, faceted);
    Disk(radius, h, true, segments);
    Disk(radius, -h, false, segments);
    return *this;
}

MeshBuilder& MeshBuilder::Cone(float radius, float height, int segments, bool faceted) {
    segments = std::max(3, segments);
    float h = height * 0.5f;
    // The side falls by height while going out by radius, so its normal is (height, radius)
    // normalised: radius 3 and height 4 give (0.8, 0.6).
    glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    // The tip is a ring of radius 0. Each of its vertices keeps the normal of its own column, and
    // the empty triangles there are dropped.
    Lathe({{radius, -h, n.x, n.y}, {0.f, h, n.x, n.y}}, segments, faceted);
    Disk(radius, -h, false, segments);
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, int rings, bool faceted) {
    rings = std::max(2, rings);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        // Runs from the bottom pole to the top: four rings give -90, -45, 0, 45 and 90 degrees.
        float phi = glm::pi<float>() * (float(j) / float(rings) - 0.5f);
        profile.push_back({radius * std::cos(phi), radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Lathe(profile, segments, faceted);
    return *this;
}

MeshBuilder& MeshBuilder::Torus(float radius, float tube, int segments, int sides, bool faceted) {
    sides = std::max(3, sides);
    std::vector<ProfilePoint> profile;
    // Includes the full turn, which repeats the first point and so closes the tube.
    for (int j = 0; j <= sides; ++j) {
        float phi = kTau * float(j) / float(sides);
        profile.push_back(
            {radius + tube * std::cos(phi), tube * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Lathe(profile, segments, faceted);
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, int segments, int capRings, bool faceted) {
    capRings = std::max(1, capRings);
    // height includes both caps: radius 0.5 and height 2 leave 0.5 on each side of the middle. A
    // height below twice the radius gives a plain sphere.
    float straight = std::max(0.f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= capRings; ++j) {
        float phi = glm::half_pi<float>() * (float(j) / float(capRings) - 1.f);
        profile.push_back(
            {radius * std::cos(phi), -straight + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // The lower cap ends and the upper one starts at angle 0, so Lathe joins these two rings into
    // the straight side.
    for (int j = 0; j <= capRings; ++j) {
        float phi = glm::half_pi<float>() * float(j) / float(capRings);
        profile.push_back(
            {radius * std::cos(phi), straight + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Lathe(profile, segments, faceted);
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices_;
    mesh->indices = indices_;
    // Sets the bounds and raises the version above 0; at version 0 WorldBounds reports no bounds
    // and the mesh is never culled.
    mesh->MarkChanged();
    return mesh;
}

namespace Primitives {
// Each of these helpers uses a fresh builder, so the shape sits at the builder's initial transform
// and each call makes a new mesh. Keep the returned pointer to share one.
std::shared_ptr<Mesh> Box(const glm::vec3& size, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).Box(size).Build();
}
std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size, float radius, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).RoundedBox(size, radius).Build();
}
std::shared_ptr<Mesh> Plane(const glm::vec2& size, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).Plane(size).Build();
}
std::shared_ptr<Mesh> Cylinder(float radius, float height, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).Cylinder(radius, height).Build();
}
std::shared_ptr<Mesh> Cone(float radius, float height, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).Cone(radius, height).Build();
}
std::shared_ptr<Mesh> Sphere(float radius, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).Sphere(radius).Build();
}
std::shared_ptr<Mesh> Torus(float radius, float tube, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).Torus(radius, tube).Build();
}
std::shared_ptr<Mesh> Capsule(float radius, float height, const glm::vec4& color) {
    return MeshBuilder().SetColor(color).Capsule(radius, height).Build();
}
}  // namespace Primitives

}  // namespace hm
