/*
 * Builds navigation meshes straight from lists of grounds and obstacles, with no scene or agents,
 * and queries them for nearest points, paths and random points. Most tests extend the plain Ground
 * input, build it through BuildOrFail and compare the answers with distances worked out from the
 * shapes. Build returns null on failure and puts the reason in a string, which the last test
 * examines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/nav/NavMeshData.h"

namespace hm {
namespace {

// A 40 × 40 ground centred on the origin.
NavMeshBuildInput Ground() {
    NavMeshBuildInput input;
    // The size is the full extent, so the ground runs from -20 to 20 on both axes.
    input.grounds.push_back({{0, 0, 0}, {40, 40}});
    return input;
}

// A failed build is recorded here but does not end the test, so each caller asserts on the pointer
// before using it.
std::unique_ptr<NavMeshData> BuildOrFail(const NavMeshBuildInput& input) {
    std::string error;
    auto mesh = NavMeshData::Build(input, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// Height is ignored and the border itself counts as outside.
bool InsideBox(const glm::vec3& p, const glm::vec3& center, const glm::vec3& half) {
    return std::abs(p.x - center.x) < half.x && std::abs(p.z - center.z) < half.z;
}

TEST(NavMeshData, FlatGroundGivesPolygonsAndSamplesOnIt) {
    auto mesh = BuildOrFail(Ground());
    ASSERT_TRUE(mesh);
    // Built at all means the ground triangles faced up for Recast.
    EXPECT_GT(mesh->polygonCount(), 0);

    NavMeshHit hit;
    // The point floats 1 above the ground, so the nearest mesh point lies straight below: x and z
    // stay, and the distance is about 1. The height may be off by the voxel rounding.
    ASSERT_TRUE(mesh->SamplePosition({3, 1, -4}, 2.f, 1, hit));
    EXPECT_NEAR(hit.position.x, 3.f, 1e-3f);
    EXPECT_NEAR(hit.position.z, -4.f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.f, 0.25f);
    EXPECT_EQ(hit.mask, 1);
    EXPECT_NEAR(hit.distance, glm::length(hit.position - glm::vec3(3, 1, -4)), 1e-4f);
}

// In the case at (21.9, 1.9, 0) the ground's edge is 1.9 away on each of two axes, which is about
// 2.69 in a straight line and so over the limit of 2.
TEST(NavMeshData, SamplePositionFailsWithNothingInRange) {
    auto mesh = BuildOrFail(Ground());
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    // Set beforehand so that the check below proves a failed search clears the flag.
    hit.hit = true;
    // 5 beyond the edge of the ground, looked for within 2.
    EXPECT_FALSE(mesh->SamplePosition({25, 0, 0}, 2.f, 1, hit));
    EXPECT_FALSE(hit.hit);
    // Within the search box's corner but further than maxDistance: the box alone is not enough.
    EXPECT_FALSE(mesh->SamplePosition({21.9f, 1.9f, 0}, 2.f, 1, hit));
    // An area mask that names no area finds nothing.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 2.f, 0b10, hit));
    // -1 has all bits set and so includes the area that 0b10 misses.
    EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 2.f, -1, hit));
}

TEST(NavMeshData, ObstaclesAreCutOutWithTheAgentRadius) {
    NavMeshBuildInput input = Ground();
    input.obstacles.push_back(Shape::Box({0, 1.5f, 0}, {2, 1.5f, 2}));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 1.f, 1, hit))
        << "the middle of the building is off the mesh";
    // The +x wall is 1.5 away and the mesh starts about 0.4 behind it, well within the search
    // range of 4.
    ASSERT_TRUE(mesh->SamplePosition({0.5f, 0, 0}, 4.f, 1, hit));
    // Snapped out to the +x side, at least one agent radius from the wall and at most two cells
    // of voxel rounding more.
    EXPECT_GT(hit.position.x, 2.f + 0.4f - 0.05f);
    EXPECT_LT(hit.position.x, 2.f + 0.4f + 2 * 0.25f);
    // The roof is not walkable either.
    EXPECT_FALSE(mesh->SamplePosition({0, 3, 0}, 1.f, 1, hit));
}

TEST(NavMeshData, ClearanceFromWallsHoldsWhereverTheWallFallsOnTheGrid) {
    // Walls at several offsets from the 0.25 voxel grid: the mesh keeps most of an agent radius
    // (and never more than two) from each of them.
    for (float offset : {0.f, 0.06f, 0.1f, 0.13f, 0.2f}) {
        NavMeshBuildInput input = Ground();
        input.obstacles.push_back(Shape::Box({offset, 1.5f, 0}, {1, 1.5f, 4}));
        auto mesh = BuildOrFail(input);
        ASSERT_TRUE(mesh);
        for (float side : {-1.f, 1.f}) {
            const float wall = offset + side;
            // Starts at the wall and moves outward by 0.01 until a tiny search finds mesh, which
            // measures the gap to about one step. The limit of 3 ends the loop if no mesh turns
            // up, and the upper bound below then fails.
            float edge = wall;
            NavMeshHit hit;
            while (std::abs(edge - wall) < 3.f && !mesh->SamplePosition({edge, 0, 0.5f}, 0.005f, 1, hit))
                edge += side * 0.01f;
            const float gap = std::abs(edge - wall);
            EXPECT_GT(gap, 0.3f) << "offset " << offset << " side " << side;
            EXPECT_LT(gap, 0.8f) << "offset " << offset << " side " << side;
        }
    }
}

TEST(NavMeshData, PathsGoAroundObstaclesAndStepOverLowOnes) {
    NavMeshBuildInput input = Ground();
    const glm::vec3 wallCenter(0, 1.5f, 0), wallHalf(1, 1.5f, 8);
    input.obstacles.push_back(Shape::Box(wallCenter, wallHalf));
    // The kerb spans z from 8 to 20, from the wall's end to the ground's edge, so there is no gap
    // on that side to slip through.
    input.obstacles.push_back(Shape::Box({0, 0.1f, 14}, {1, 0.1f, 6}));  // a 0.2 high kerb
    input.obstacles.push_back(Shape::Capsule({6, 0, 0}, {6, 3, 0}, 0.5f));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);

    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 3}, corners));
    // The start and the end are corners themselves, so a third one means at least one bend.
    ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::length(corners[i] - corners[i - 1]);
        // Samples the whole segment, as two corners outside the wall could still have a line
        // through it between them. The wall is grown by 0.3, a little less than the agent radius
        // of 0.4, to allow for voxel rounding.
        for (float t = 0.f; t <= 1.f; t += 0.02f) {
            const glm::vec3 p = glm::mix(corners[i - 1], corners[i], t);
            EXPECT_FALSE(InsideBox(p, wallCenter, wallHalf + glm::vec3(0.3f)))
                << "segment " << i << " at " << t;
        }
    }
    // Around the end at z = 8 the way is 10 to (0, 8) and about 7.8 on to (6, 3), together 17.8.
    EXPECT_GT(length, 16.f);

    ASSERT_TRUE(mesh->CalculatePath({-6, 0, 14}, {6, 0, 14}, corners));
    EXPECT_EQ(corners.size(), 2u) << "the kerb is low enough to walk over";
}

TEST(NavMeshData, UnreachableIslandsGivePartialPaths) {
    NavMeshBuildInput input = Ground();
    // A closed pen: four walls around (10, 10).
    input.obstacles.push_back(Shape::Box({10, 1, 6}, {4.5f, 1, 0.5f}));
    input.obstacles.push_back(Shape::Box({10, 1, 14}, {4.5f, 1, 0.5f}));
    // The walls overlap at the corners, leaving an inner space from 6.5 to 13.5 on both axes and
    // no way out.
    input.obstacles.push_back(Shape::Box({6, 1, 10}, {0.5f, 1, 4.5f}));
    input.obstacles.push_back(Shape::Box({14, 1, 10}, {0.5f, 1, 4.5f}));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);
    std::vector<glm::vec3> corners;
    // A path that cannot reach its goal counts as a failure, even if part of the way could be
    // walked.
    EXPECT_FALSE(mesh->CalculatePath({-10, 0, -10}, {10, 0, 10}, corners));
    EXPECT_TRUE(mesh->CalculatePath({9, 0, 9}, {11, 0, 11}, corners)) << "inside the pen is walkable";
}

TEST(NavMeshData, RandomPointsStayInTheCircleAndOnTheMesh) {
    NavMeshBuildInput input = Ground();
    input.obstacles.push_back(Shape::Box({2, 1, 0}, {1, 1, 1}));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);
    // The fixed seed repeats the same points on each run.
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p;
        // The box begins at x = 1 and the circle reaches to 2.5, so part of the circle has no
        // mesh.
        ASSERT_TRUE(mesh->RandomPointInCircle({0, 0, 0}, 2.5f, rng, p));
        EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 2.5f + 1e-3f);
        EXPECT_FALSE(InsideBox(p, {2, 1, 0}, {1.2f, 1, 1.2f}));
    }
    glm::vec3 p;
    EXPECT_FALSE(mesh->RandomPointInCircle({100, 0, 100}, 2.f, rng, p)) << "far off the mesh";
}

TEST(NavMeshData, BadInputIsReported) {
    std::string error;
    EXPECT_FALSE(NavMeshData::Build(NavMeshBuildInput{}, error));
    EXPECT_NE(error.find("ground"), std::string::npos);

    NavMeshBuildInput covered = Ground();
    // 60 wide and 60 deep, this box buries the whole ground and leaves nothing to walk on.
    covered.obstacles.push_back(Shape::Box({0, 1, 0}, {30, 1, 30}));
    // Emptied so that the message from the first build cannot satisfy the last check.
    error.clear();
    EXPECT_FALSE(NavMeshData::Build(covered, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hm
