#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace hm {

// Builds procedural meshes: primitives centred on the origin (round ones about the Y axis),
// each in the current colour and placed by the current transform, so a prefab can combine its
// parts (a trunk and a crown) into one mesh. Faceted shapes get one normal per triangle: the
// low-poly look. Triangle winding is worked out from the normals, so every face points outward.
class MeshBuilder {
public:
    MeshBuilder& SetColor(const glm::vec4& color);
    // Applies to the shapes added after it.
    MeshBuilder& SetTransform(const glm::mat4& m);
    MeshBuilder& SetTransform(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.f),
                              const glm::vec3& scale = glm::vec3(1.f));

    MeshBuilder& Box(const glm::vec3& size);
    MeshBuilder& RoundedBox(const glm::vec3& size, float radius, int segments = 2);
    // On the XZ plane, facing +Y.
    MeshBuilder& Plane(const glm::vec2& size, int subdivisions = 1);
    // A flat polygon on the XZ plane, facing +Y (a patch lying on the ground).
    MeshBuilder& Disc(float radius, int segments = 16);
    MeshBuilder& Cylinder(float radius, float height, int segments = 16, bool faceted = false);
    MeshBuilder& Cone(float radius, float height, int segments = 16, bool faceted = false);
    MeshBuilder& Sphere(float radius, int segments = 16, int rings = 10, bool faceted = false);
    // Ring about the Y axis: radius to the tube's centre, tube radius.
    MeshBuilder& Torus(float radius, float tube, int segments = 24, int sides = 10, bool faceted = false);
    // Total height, caps included.
    MeshBuilder& Capsule(float radius, float height, int segments = 16, int capRings = 4,
                         bool faceted = false);

    bool empty() const { return vertices_.empty(); }
    std::shared_ptr<Mesh> Build() const;

private:
    struct ProfilePoint {
        float radius, y, normalRadius, normalY;
    };
    void Lathe(const std::vector<ProfilePoint>& profile, int segments, bool faceted);
    void Disk(float radius, float y, bool up, int segments);
    uint32_t AddVertex(const glm::vec3& localPos, const glm::vec3& localNormal, const glm::vec2& uv = {});
    // Adds a triangle, wound so that it faces the way its vertices' normals point.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Same, with its own three vertices and the face normal.
    void AddFacetedTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                            const glm::vec3& outward);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    glm::vec4 color_{1.f};
    glm::mat4 transform_{1.f};
    glm::mat3 normalMatrix_{1.f};
};

// One-shape meshes.
namespace Primitives {
std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.f), const glm::vec4& color = glm::vec4(1.f));
std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size, float radius,
                                 const glm::vec4& color = glm::vec4(1.f));
std::shared_ptr<Mesh> Plane(const glm::vec2& size = glm::vec2(10.f), const glm::vec4& color = glm::vec4(1.f));
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f,
                               const glm::vec4& color = glm::vec4(1.f));
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, const glm::vec4& color = glm::vec4(1.f));
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, const glm::vec4& color = glm::vec4(1.f));
std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.15f, const glm::vec4& color = glm::vec4(1.f));
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f,
                              const glm::vec4& color = glm::vec4(1.f));
}  // namespace Primitives

}  // namespace hm
