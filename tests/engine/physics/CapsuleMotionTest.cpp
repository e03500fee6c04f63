/*
 * Drives MoveCapsule through small hand-built scenes and checks where the capsule ends up and
 * which collision flags come back. The fixture carries the state: each Move starts from the stored
 * centre and writes the result back, so calls within a test chain, and the list of solids can be
 * swapped between them. The ground at y = 0 holds even while that list is empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/CapsuleMotion.h"
#include "engine/physics/Collision.h"

namespace hm {
namespace {

// A farmer-sized capsule: radius 0.5, height 2, so its middle is at y = 1 when it stands on y = 0.
class CapsuleMotion : public ::testing::Test {
protected:
    CapsuleMotionResult Move(const glm::vec3& delta) {
        const CapsuleMotionResult r = MoveCapsule(center, delta, settings, solids);
        center = r.center;
        return r;
    }
    // Walks like the game does: a frame's worth of horizontal motion plus a little gravity.
    CapsuleMotionResult Walk(const glm::vec3& velocity, float seconds) {
        // The -0.05 is a displacement per frame, not a speed, so it does not build up. The caller
        // gets the last frame's result alone; flags raised in earlier frames are dropped.
        CapsuleMotionResult r;
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) r = Move(velocity / 60.f + glm::vec3(0, -0.05f, 0));
        return r;
    }
    bool Penetrates() const {
        const Shape me = Shape::UprightCapsule(center, settings.radius, settings.height);
        for (const Shape& s : solids) {
            Contact c;
            // Contacts up to 0.002 deep are tolerated, since a resting capsule lies right at the
            // surface. The ground plane is not one of the solids, so it is not checked here.
            if (collision::ComputeContact(me, s, c) && c.depth > 2e-3f) return true;
        }
        return false;
    }

    CapsuleMotionSettings settings;
    std::vector<Shape> solids;
    glm::vec3 center{0, 1, 0};
};

TEST_F(CapsuleMotion, FallsOntoThePlaneAndStandsGrounded) {
    center = {0, 6, 0};
    const CapsuleMotionResult fall = Move({0, -20, 0});
    EXPECT_NEAR(center.y, 1.f, 1e-3f);
    EXPECT_TRUE(fall.grounded);
    EXPECT_TRUE(fall.flags & CollisionBelow);

    const CapsuleMotionResult walk = Move({0.3f, 0, 0});
    EXPECT_TRUE(walk.grounded) << "a level walk stays grounded within the skin width";
    EXPECT_NEAR(center.x, 0.3f, 1e-3f);

    const CapsuleMotionResult jump = Move({0, 0.5f, 0});
    EXPECT_FALSE(jump.grounded);
    EXPECT_NEAR(center.y, 1.5f, 1e-3f);
}

TEST_F(CapsuleMotion, SlidesAlongAWallWithoutPassingIt) {
    solids.push_back(Shape::Box({2, 1.5f, 0}, {0.1f, 1.5f, 10}));  // a wall at x = 1.9..2.1
    // Unblocked, this walk would reach x = 4. The wall holds the centre at 1.9 - 0.5 = 1.4 while z
    // runs on towards 4, and the last frame still presses on the wall, so its flags show the side
    // hit.
    const CapsuleMotionResult r = Walk({4, 0, 4}, 1.f);
    EXPECT_TRUE(r.flags & CollisionSides);
    EXPECT_LE(center.x, 1.9f - 0.5f + 1e-3f);
    EXPECT_GT(center.z, 3.5f) << "the motion along the wall is kept";
    EXPECT_FALSE(Penetrates());
}

TEST_F(CapsuleMotion, LongMovesDoNotTunnelThroughThinWalls) {
    solids.push_back(Shape::Box({3, 1.5f, 0}, {0.02f, 1.5f, 10}));
    Move({80, 0, 0});
    EXPECT_LT(center.x, 3.f - 0.5f + 1e-3f);

    solids = {Shape::Sphere({0, 1, 6}, 0.05f)};
    center = {0, 1, 0};
    // The radii add up to 0.05 + 0.5 = 0.55, so a head-on stop leaves the centre near z = 5.45.
    Move({0, 0, 60});
    EXPECT_LT(center.z, 6.f);
    EXPECT_FALSE(Penetrates());
}

TEST_F(CapsuleMotion, StaysOutOfACorner) {
    solids.push_back(Shape::Box({2, 1.5f, 0}, {0.5f, 1.5f, 5}));
    solids.push_back(Shape::Box({0, 1.5f, 2}, {5, 1.5f, 0.5f}));
    Walk({3, 0, 3}, 2.f);
    EXPECT_LE(center.x, 1.5f - 0.5f + 1e-3f);
    EXPECT_LE(center.z, 1.5f - 0.5f + 1e-3f);
    EXPECT_FALSE(Penetrates());
}

TEST_F(CapsuleMotion, GoesAroundRoundPosts) {
    solids.push_back(Shape::Capsule({0.3f, 0, 3}, {0.3f, 3, 3}, 0.5f));
    // The radii sum to 1, so first touch comes at z = 3 - sqrt(1 - 0.3²), about 2.05. Beyond z = 4
    // the capsule is clear of the post.
    Walk({0, 0, 3}, 3.f);
    EXPECT_GT(center.z, 4.f) << "a post hit off-centre is slid around";
    EXPECT_FALSE(Penetrates());
}

TEST_F(CapsuleMotion, StepsOntoLowLedgesOnly) {
    solids.push_back(Shape::Box({3, 0.1f, 0}, {1.5f, 0.1f, 5}));  // a 0.2 high platform from x = 1.5
    Walk({3, 0, 0}, 1.f);
    EXPECT_GT(center.x, 2.f);
    EXPECT_NEAR(center.y, 1.2f, 2e-3f);

    // Together the two halves pin the default step limit between 0.2 and 1.
    solids = {Shape::Box({3, 0.5f, 0}, {1.5f, 0.5f, 5})};  // 1 high: a wall
    center = {0, 1, 0};
    const CapsuleMotionResult r = Walk({3, 0, 0}, 1.f);
    EXPECT_LE(center.x, 1.f + 1e-3f);
    EXPECT_NEAR(center.y, 1.f, 2e-3f);
    EXPECT_TRUE(r.flags & CollisionSides);
}

TEST_F(CapsuleMotion, ReportsCeilings) {
    solids.push_back(Shape::Box({0, 3, 0}, {2, 0.5f, 2}));  // underside at y = 2.5
    const CapsuleMotionResult r = Move({0, 2, 0});
    EXPECT_TRUE(r.flags & CollisionAbove);
    EXPECT_NEAR(center.y + 1.f, 2.5f, 2e-3f);
}

TEST_F(CapsuleMotion, StandsOnTopOfABoxAndIsGrounded) {
    solids.push_back(Shape::Box({0, 0.5f, 0}, {2, 0.5f, 2}));
    center = {0, 4, 0};
    const CapsuleMotionResult r = Move({0, -5, 0});
    EXPECT_NEAR(center.y, 2.f, 2e-3f);
    EXPECT_TRUE(r.grounded);
}

}  // namespace
}  // namespace hm
