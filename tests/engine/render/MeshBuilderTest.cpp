/*
 * Checks the triangles, bounds, colours and packed vertex data that MeshBuilder produces. A table
 * of shapes runs through two shared tests, one for winding and normals and one for size, so a new
 * shape is covered by adding a row. The single tests after it cover what the table cannot: flat
 * shading, several parts in one mesh, and the precision left after packing. The shapes are centred
 * on the origin, and the shared tests depend on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/MeshBuilder.h"

namespace hm {
namespace {

// One row of the shape table. The name becomes part of the test's name, so it must be unique and
// use only letters, digits and underscores. The convex flag turns on the checks against the
// origin, which hold only for a closed convex shape around it.
struct ShapeCase {
    std::string name;
    std::function<void(MeshBuilder&)> build;
    glm::vec3 halfExtent;
    bool convex;
};

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

// In this left-handed world a triangle seen counter-clockwise from outside has its cross
// product pointing inward.
TEST_P(MeshBuilderShapes, EveryTriangleFacesOutward) {
    MeshBuilder b;
    GetParam().build(b);
    auto mesh = b.Build();
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const Vertex& a = mesh->vertices[mesh->indices[i]];
        const Vertex& c1 = mesh->vertices[mesh->indices[i + 1]];
        const Vertex& c2 = mesh->vertices[mesh->indices[i + 2]];
        // The two edges taken from the first corner give a vector whose direction follows from the
        // index order alone.
        glm::vec3 cross = glm::cross(c1.position - a.position, c2.position - a.position);
        // A triangle without area has no direction to test, so this stops before the sign checks.
        ASSERT_GT(glm::length(cross), 1e-7f) << "degenerate triangle " << i / 3;
        // Only the sign of the dot product matters, so the sum of the three normals is not scaled
        // to unit length.
        glm::vec3 normal = glm::vec3(a.normal) + glm::vec3(c1.normal) + glm::vec3(c2.normal);
        EXPECT_LT(glm::dot(cross, normal), 0.f) << "triangle " << i / 3 << " wound against its normals";
        if (GetParam().convex) {
            // In a convex shape around the origin, the centroid itself points outward from the
            // middle. That catches a shape whose winding and normals are both flipped, which the
            // check above would accept. On the inner side of a torus faces point back toward the
            // middle, and a plane's centroids lie in the plane itself, so those rows skip this.
            glm::vec3 centroid = (a.position + c1.position + c2.position) / 3.f;
            EXPECT_LT(glm::dot(cross, centroid), 0.f) << "triangle " << i / 3 << " faces inward";
            EXPECT_GT(glm::dot(normal, centroid), 0.f) << "normals of triangle " << i / 3 << " point inward";
        }
    }
    // Normals are kept in ten bits a component, so unit length to within a step of 1/511.
    for (const Vertex& v : mesh->vertices) EXPECT_NEAR(glm::length(glm::vec3(v.normal)), 1.f, 2e-3f);
}

TEST_P(MeshBuilderShapes, BoundsMatchTheRequestedSize) {
    MeshBuilder b;
    GetParam().build(b);
    auto mesh = b.Build();
    glm::vec3 h = GetParam().halfExtent;
    for (int axis = 0; axis < 3; ++axis) {
        // Checking the two sides separately shows that the shape is centred as well as the right
        // size.
        EXPECT_NEAR(mesh->boundsMax()[axis], h[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(mesh->boundsMin()[axis], -h[axis], 1e-4f) << "axis " << axis;
    }
}

// The half extents follow from the arguments. A six-sided cylinder of radius 0.5 has corners every
// 60 degrees, so it reaches 0.5 along X but only 0.5 * sin(60 degrees) = 0.433 along Z. The
// capsule's height of 3 includes its round caps, which gives 1.5. The torus reaches 1 + 0.25 =
// 1.25 outward and 0.25 up.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshBuilderShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [](MeshBuilder& b) {
                      b.Box({1.f, 2.f, 3.f});
                  },
                  {0.5f, 1.f, 1.5f},
                  true},
        ShapeCase{"RoundedBox",
                  [](MeshBuilder& b) {
                      // The rounding is cut out of the box and not added to it, so the outer size
                      // remains 2 x 1 x 1.5.
                      b.RoundedBox({2.f, 1.f, 1.5f}, 0.25f, 3);
                  },
                  {1.f, 0.5f, 0.75f},
                  true},
        ShapeCase{"SharpRoundedBox",
                  [](MeshBuilder& b) {
                      // With a radius of zero the rounded corners have no size, and the builder
                      // must not leave triangles without area there.
                      b.RoundedBox({1.f, 1.f, 1.f}, 0.f);
                  },
                  {0.5f, 0.5f, 0.5f},
                  true},
        ShapeCase{"Cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, 2.f, 12); }, {0.5f, 1.f, 0.5f}, true},
        ShapeCase{"FacetedCylinder",
                  [](MeshBuilder& b) { b.Cylinder(0.5f, 2.f, 6, true); },
                  {0.5f, 1.f, 0.433013f},
                  true},
        ShapeCase{"Cone", [](MeshBuilder& b) { b.Cone(1.f, 2.f, 16); }, {1.f, 1.f, 1.f}, true},
        ShapeCase{"Sphere", [](MeshBuilder& b) { b.Sphere(0.75f, 16, 10); }, {0.75f, 0.75f, 0.75f}, true},
        ShapeCase{
            "FacetedSphere", [](MeshBuilder& b) { b.Sphere(0.5f, 8, 6, true); }, {0.5f, 0.5f, 0.5f}, true},
        ShapeCase{"Capsule", [](MeshBuilder& b) { b.Capsule(0.5f, 3.f, 16, 4); }, {0.5f, 1.5f, 0.5f}, true},
        ShapeCase{"Torus", [](MeshBuilder& b) { b.Torus(1.f, 0.25f, 24, 12); }, {1.25f, 0.25f, 1.25f}, false},
        ShapeCase{"Plane",
                  [](MeshBuilder& b) {
                      b.Plane({4.f, 2.f}, 3);
                  },
                  {2.f, 0.f, 1.f},
                  false}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilder, PlaneFacesUp) {
    auto mesh = Primitives::Plane({2.f, 2.f});
    // Exact comparison is possible because 0 and 1 survive the packing of normals unchanged.
    for (const Vertex& v : mesh->vertices) EXPECT_EQ(v.normal, glm::vec3(0.f, 1.f, 0.f));
}

TEST(MeshBuilder, FacetedShapesHaveOneNormalPerTriangle) {
    auto mesh = MeshBuilder().Sphere(1.f, 6, 4, true).Build();
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        // Flat shading needs the same normal at all three corners. Neighbouring triangles that
        // face different ways therefore cannot share vertices.
        const Vertex& a = mesh->vertices[mesh->indices[i]];
        EXPECT_EQ(a.normal, mesh->vertices[mesh->indices[i + 1]].normal);
        EXPECT_EQ(a.normal, mesh->vertices[mesh->indices[i + 2]].normal);
    }
}

TEST(MeshBuilder, PartsKeepTheirColourAndPlacement) {
    MeshBuilder b;
    b.SetColor({1.f, 0.f, 0.f, 1.f}).Box(glm::vec3(1.f));
    // Build leaves the builder's contents in place: the second call below returns this box and the
    // next one together.
    size_t firstPart = b.Build()->vertices.size();
    b.SetColor({0.f, 0.f, 1.f, 1.f})
        .SetTransform({0.f, 3.f, 0.f}, {0.f, 0.f, 90.f}, {2.f, 1.f, 1.f})
        .Box(glm::vec3(1.f));
    auto mesh = b.Build();
    ASSERT_EQ(mesh->vertices.size(), firstPart * 2);
    // Starting at firstPart relies on parts being stored in the order they were added.
    for (size_t i = firstPart; i < mesh->vertices.size(); ++i) {
        const Vertex& v = mesh->vertices[i];
        EXPECT_EQ(v.color, glm::vec4(0.f, 0.f, 1.f, 1.f));
        // Scaled 2 along X, then turned 90 degrees about Z: 2 tall, 1 wide, centred at y = 3.
        EXPECT_NEAR(std::abs(v.position.y - 3.f), 1.f, 1e-5f * 10.f) << i;
        EXPECT_LE(std::abs(v.position.x), 0.5f + 1e-5f);
    }
    // The box's half width of 0.5 becomes 1 by the scale and points up after the turn, so the top
    // is at 3 + 1 = 4.
    EXPECT_NEAR(mesh->boundsMax().y, 4.f, 1e-5f);
}

// A vertex keeps what it is given to within its packing's step: 1/511 a normal component,
// 1/255 a colour channel (out-of-range channels clamped), half-float texture coordinates.
TEST(MeshBuilder, VerticesKeepTheirNormalColourAndUvPacked) {
    const glm::vec3 normals[] = {{0.f, 1.f, 0.f},
                                 {0.f, 0.f, -1.f},
                                 glm::normalize(glm::vec3(0.3f, -0.8f, 0.52f)),
                                 glm::normalize(glm::vec3(-1.f, 1.f, 1.f))};
    for (const glm::vec3& n : normals) {
        const glm::vec3 back = PackedNormal(n);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], n[i], 1.f / 511.f) << i;
    }
    // Each row pairs the given colour with the one expected back. The last row goes outside the
    // range at both ends: 1.6 and 2 come back as 1, and -0.3 as 0.
    const glm::vec4 colours[][2] = {{{0.2f, 0.55f, 0.9f, 1.f}, {0.2f, 0.55f, 0.9f, 1.f}},
                                    {{0.f, 1.f, 0.5f, 0.25f}, {0.f, 1.f, 0.5f, 0.25f}},
                                    {{1.6f, -0.3f, 0.f, 2.f}, {1.f, 0.f, 0.f, 1.f}}};
    for (const auto& [given, kept] : colours) {
        const glm::vec4 back = PackedColor(given);
        // Rounding to the nearest step is off by half a step at most, and the extra 0.01 allows
        // for float error. Cutting off instead would fail: 0.25 * 255 = 63.75 would become 63,
        // three quarters of a step away.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], kept[i], 0.51f / 255.f) << i;
    }
    // These values are sums of a few powers of two, which a half float holds exactly, so the test
    // can ask for equality. The last pair shows that coordinates beyond 0 to 1 are kept for
    // tiling.
    for (const glm::vec2 uv : {glm::vec2(0.f, 1.f), glm::vec2(0.25f, 0.75f), glm::vec2(3.5f, -2.f)})
        EXPECT_EQ(glm::vec2(PackedUv(uv)), uv);
    auto mesh = MeshBuilder().SetColor({0.2f, 0.55f, 0.9f, 1.f}).Plane({1.f, 1.f}).Build();
    // The expected value goes through the same packing, because a channel such as 0.55 has no
    // exact 8-bit form.
    for (const Vertex& v : mesh->vertices) EXPECT_EQ(v.color, PackedColor({0.2f, 0.55f, 0.9f, 1.f}));
}

}  // namespace
}  // namespace hm
