/*
 * Checks the shape queries Overlap, ComputeContact and Raycast against cases whose answers can be
 * worked out by hand. A parameterised table runs each pair of shapes in both orders, the Contact
 * tests check push direction and depth, first on exact cases and then on random capsules, and a
 * list of rays checks distance and surface normal. The queries are called directly on shapes, so
 * no world or game object is involved.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collision.h"

namespace hm {
namespace {

// Turning the three unit axes by one quaternion keeps them perpendicular and of length 1. The half
// extents are measured along the turned axes, not along the world's.
Shape RotatedBox(const glm::vec3& center, const glm::vec3& half, float yawDegrees) {
    const glm::quat q = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    const glm::vec3 axes[3] = {q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)};
    return Shape::OrientedBox(center, axes, half);
}

struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlap;
};

class OverlapTable : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTable, AgreesBothWaysAndWithContact) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(collision::Overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(collision::Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    Contact contact;
    // The check runs one way: a reported contact demands an expected overlap, but an overlapping
    // pair that yields no contact does not fail.
    const bool touching = collision::ComputeContact(c.a, c.b, contact);
    // A contact is only reported for a real intersection; the overlap test also accepts touching.
    if (touching) {
        EXPECT_TRUE(c.overlap) << c.name;
        EXPECT_NEAR(glm::length(contact.normal), 1.f, 1e-4f) << c.name;
    }
}

// The second argument holds half extents, so this box spans -1 to 1 on each axis and is 2 wide.
const Shape kUnitBox = Shape::Box({0, 0, 0}, {1, 1, 1});

// Many cases sit close to the limit. The sphere at (1.6, 1.6) is sqrt(0.6² + 0.6²) = 0.85 from the
// box edge, just over its radius of 0.8. The turned boxes start at 2.3 - 1.41 = 0.89 and 2.5 -
// 1.41 = 1.09, either side of the face at x = 1. For the thin slab, along its own thin axis the
// small box ends at 0.71 and the slab starts at 1.84 - 0.2 = 1.64.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapTable,
    ::testing::Values(
        OverlapCase{"spheres apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2.1f, 0, 0}, 1), false},
        OverlapCase{"spheres crossing", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({1.9f, 0, 0}, 1), true},
        OverlapCase{"sphere near box corner, outside", Shape::Sphere({1.6f, 1.6f, 0}, 0.8f), kUnitBox, false},
        OverlapCase{"sphere on box face", Shape::Sphere({1.5f, 0, 0}, 0.6f), kUnitBox, true},
        OverlapCase{"sphere inside box", Shape::Sphere({0.2f, 0, 0}, 0.1f), kUnitBox, true},
        OverlapCase{"capsule passing beside box", Shape::Capsule({1.3f, -5, 0}, {1.3f, 5, 0}, 0.2f), kUnitBox,
                    false},
        OverlapCase{"capsule through box, ends outside", Shape::Capsule({0, -5, 0}, {0, 5, 0}, 0.1f),
                    kUnitBox, true},
        // Diagonal capsules past the box's edge: 0.35 and 0.14 from it.
        OverlapCase{"diagonal capsule clear of box edge", Shape::Capsule({-1, 3.5f, 0}, {3.5f, -1, 0}, 0.2f),
                    kUnitBox, false},
        OverlapCase{"diagonal capsule touching box edge", Shape::Capsule({-1, 3.2f, 0}, {3.2f, -1, 0}, 0.2f),
                    kUnitBox, true},
        OverlapCase{"parallel capsules apart", Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
                    Shape::Capsule({1.1f, 0, 0}, {1.1f, 2, 0}, 0.5f), false},
        OverlapCase{"crossed capsules", Shape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
                    Shape::Capsule({0, 0.3f, -1}, {0, 0.3f, 1}, 0.2f), true},
        OverlapCase{"boxes apart", kUnitBox, Shape::Box({2.1f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"boxes crossing", kUnitBox, Shape::Box({1.9f, 0.5f, 0}, {1, 1, 1}), true},
        // A box turned 45° reaches sqrt(2) along x: the axis-aligned test alone would miss this.
        OverlapCase{"turned box reaching over", kUnitBox, RotatedBox({2.3f, 0, 0}, {1, 1, 1}, 45), true},
        OverlapCase{"turned box short of it", kUnitBox, RotatedBox({2.5f, 0, 0}, {1, 1, 1}, 45), false},
        // A thin turned slab beside the box's corner: the bounds overlap, a face of the slab
        // separates them.
        OverlapCase{"bounds overlap, turned box clear", Shape::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                    RotatedBox({1.3f, 0, 1.3f}, {1.2f, 0.5f, 0.2f}, 45), false}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may not hold spaces or punctuation, so "boxes apart" becomes "boxes_apart".
        // Names must still differ after this, or two cases would collide. The cast is needed
        // because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Contact, PushesOutOfTheNearestFace) {
    Contact c;
    // The sphere's lowest point is 1.3 - 0.5 = 0.8 and the box top is at 1, hence a depth of 0.2.
    // The normal points out of the second shape towards the first.
    ASSERT_TRUE(collision::ComputeContact(Shape::Sphere({0, 1.3f, 0}, 0.5f), kUnitBox, c));
    EXPECT_NEAR(c.normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(c.depth, 0.2f, 1e-4f);

    // The core of the capsule is inside the box, nearer the +x face.
    ASSERT_TRUE(
        collision::ComputeContact(Shape::Capsule({0.7f, -0.5f, 0}, {0.7f, 0.5f, 0}, 0.5f), kUnitBox, c));
    EXPECT_NEAR(c.normal.x, 1.f, 1e-3f);
    // Moving the core out to the face takes 1 - 0.7 = 0.3, and the radius adds 0.5. A depth that
    // ignored the radius would leave the capsule half inside.
    EXPECT_NEAR(c.depth, 0.8f, 1e-3f);

    // Box against box: swapping the order flips the normal.
    Contact ab, ba;
    ASSERT_TRUE(collision::ComputeContact(Shape::Box({0, 1.8f, 0}, {1, 1, 1}), kUnitBox, ab));
    ASSERT_TRUE(collision::ComputeContact(kUnitBox, Shape::Box({0, 1.8f, 0}, {1, 1, 1}), ba));
    EXPECT_NEAR(ab.normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(ba.normal.y, -1.f, 1e-4f);
    EXPECT_NEAR(ab.depth, 0.2f, 1e-4f);
}

TEST(Contact, ApplyingThePushSeparates) {
    // The fixed seed makes a failing case number repeatable from run to run of the same build.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.5f, 1.5f);
    const Shape box = RotatedBox({0, 0, 0}, {1, 0.6f, 0.4f}, 30);
    int tested = 0;
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 p(u(rng), u(rng), u(rng));
        const Shape capsule = Shape::Capsule(p, p + glm::vec3(u(rng), u(rng), u(rng)) * 0.5f, 0.3f);
        Contact c;
        if (!collision::ComputeContact(capsule, box, c)) continue;
        ++tested;
        // One push along the normal, a hair longer than the depth, has to clear the box. A normal
        // towards a wrong face or a depth that is too short shows up as a contact left over.
        const Shape pushed = capsule.Translated(c.normal * (c.depth + 1e-3f));
        Contact after;
        EXPECT_FALSE(collision::ComputeContact(pushed, box, after) && after.depth > 1e-3f)
            << "case " << i << " left " << after.depth;
    }
    // Guards against an empty pass: had the loop skipped nearly all capsules as not touching, the
    // checks above would have proved little.
    EXPECT_GT(tested, 100);
}

// When hit is false, distance and normal are not compared and are mere fillers.
struct RayCase {
    const char* name;
    Shape shape;
    glm::vec3 origin;
    glm::vec3 dir;
    bool hit;
    float distance;
    glm::vec3 normal;
};

TEST(Raycast, HitsTheFirstSurface) {
    // Distances run from the origin to the first surface: the capsule's top is at 3 + 0.5 = 3.5,
    // so a ray from y = 10 meets it after 6.5. A ray that starts inside a box counts as a miss.
    const RayCase cases[] = {
        {"box from the side", kUnitBox, {-5, 0, 0}, {1, 0, 0}, true, 4.f, {-1, 0, 0}},
        {"box from above", kUnitBox, {0.5f, 10, 0.5f}, {0, -1, 0}, true, 9.f, {0, 1, 0}},
        {"box missed", kUnitBox, {-5, 1.5f, 0}, {1, 0, 0}, false, 0, {}},
        {"box too far", kUnitBox, {-50, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"inside the box", kUnitBox, {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"sphere", Shape::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4.f, {0, 0, -1}},
        {"capsule side",
         Shape::Capsule({3, -1, 0}, {3, 1, 0}, 0.5f),
         {0, 0.5f, 0},
         {1, 0, 0},
         true,
         2.5f,
         {-1, 0, 0}},
        {"capsule cap",
         Shape::Capsule({0, 1, 0}, {0, 3, 0}, 0.5f),
         {0, 10, 0},
         {0, -1, 0},
         true,
         6.5f,
         {0, 1, 0}},
    };
    for (const RayCase& c : cases) {
        float t = -1;
        glm::vec3 n(0.f);
        // With a reach of 20, the box 49 units ahead of the ray from x = -50 must be missed.
        const bool hit = collision::Raycast(c.shape, c.origin, c.dir, 20.f, t, n);
        EXPECT_EQ(hit, c.hit) << c.name;
        if (!hit || !c.hit) continue;
        EXPECT_NEAR(t, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(glm::length(n - c.normal), 0.f, 1e-3f) << c.name;
    }
}

}  // namespace
}  // namespace hm
