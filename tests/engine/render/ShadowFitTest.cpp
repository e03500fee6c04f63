/*
 * Checks the maths that decides which objects are drawn, which cast shadows and what area the
 * shadow map covers, without drawing anything. The fixture supplies one camera and one sun
 * direction, and the tests feed these to the frustum checks and to FitShadow. Fitted matrices are
 * judged by where Clip puts known world points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ShadowFit.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// The culling and shadow-fitting math on a farm-like camera: above the ground, looking down at it.
class ShadowFitTest : public test::WorldTest {
protected:
    void SetUp() override {
        // A fixed screen size keeps the shape of the view the same in each test.
        Screen::Set(540, 960);
        GameObject* go = GameObject::Create("Main Camera");
        cam = go->AddComponent<Camera>();
        go->transform()->SetPosition({0.f, 16.f, -14.f});
        // From 16 up, a pitch of 50 degrees meets the ground about 13.4 ahead, at z near -0.6, so
        // the world origin is close to the middle of the view.
        go->transform()->SetEulerAngles({50.f, 0.f, 0.f});
    }

    // Where p lands in the light's clip space.
    static glm::vec3 Clip(const glm::mat4& lightViewProj, const glm::vec3& p) {
        // After the division by w, a point is inside the shadow map when x, y and z are all
        // between -1 and 1.
        const glm::vec4 c = lightViewProj * glm::vec4(p, 1.f);
        return glm::vec3(c) / c.w;
    }

    // This is the way the light travels, so the way towards the sun is its negative.
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, -1.f, 0.6f));
    Camera* cam = nullptr;
};

TEST_F(ShadowFitTest, TheFrustumKeepsWhatTheCameraSeesAndCullsWhatIsBehindOrBeyond) {
    const Frustum frustum(cam->viewProjectionMatrix());
    struct Case {
        const char* what;
        // The first three values are the centre and the fourth is the radius. A negative radius
        // stands for a mesh without bounds, which is never culled because nothing is known of its
        // extent.
        glm::vec4 sphere;
        bool touches;
    };
    const Case cases[] = {
        {"the ground in the middle of the view", {0.f, 0.f, 0.f, 1.f}, true},
        {"a sphere behind the camera", {0.f, 16.f, -40.f, 1.f}, false},
        {"a sphere far to the side", {200.f, 0.f, 0.f, 1.f}, false},
        {"a big sphere reaching in from the side", {30.f, 0.f, 0.f, 40.f}, true},
        {"a sphere past the far plane", {0.f, 0.f, 2000.f, 1.f}, false},
        {"a mesh without bounds, anywhere", {0.f, 16.f, -40.f, -1.f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.Touches(c.sphere), c.touches) << c.what;
}

TEST_F(ShadowFitTest, ACasterOutOfViewIsKeptOnlyWhenItsShadowCanReachTheView) {
    const Frustum frustum(cam->viewProjectionMatrix());
    // High over the ground in the middle of the view, towards the sun: out of view itself.
    const glm::vec3 overhead = -sun * 40.f;
    // The case below only means something if this caster is really out of view. It is about 32 up,
    // twice the camera's height, and the light passing through it reaches the origin.
    ASSERT_FALSE(frustum.Touches(glm::vec4(overhead, 1.f)));
    struct Case {
        const char* what;
        glm::vec4 sphere;
        bool touches;
    };
    const Case cases[] = {
        {"a caster in the view", {0.f, 0.f, 0.f, 1.f}, true},
        {"a caster towards the sun, shading the view", glm::vec4(overhead, 1.f), true},
        {"a caster beside the view, its shadow falling away from it", {200.f, 0.f, 0.f, 1.f}, false},
        {"a caster behind the view, its shadow falling further behind", {-30.f, 0.f, -200.f, 1.f}, false},
        {"a mesh without bounds, anywhere", {200.f, 0.f, 0.f, -1.f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.ShadowTouches(c.sphere, sun, 2.f), c.touches) << c.what;
}

TEST_F(ShadowFitTest, EveryVisibleReceiverFallsInsideTheShadowMap) {
    const float farD = RenderSettings::Get().shadowDistance;
    const std::vector<glm::vec3> corners = ShadowReceiverCorners(*cam, farD);
    ASSERT_FALSE(corners.empty());
    // Receivers are taken from the layer between the ground and kShadowTop; the small tolerance
    // allows for rounding.
    for (const glm::vec3& p : corners) {
        EXPECT_GE(p.y, -1e-3f);
        EXPECT_LE(p.y, kShadowTop + 1e-3f);
    }
    float texel = 0.f;
    const glm::mat4 fit = FitShadow(*cam, sun, 512, &texel);
    EXPECT_GT(texel, 0.f);
    for (const glm::vec3& p : corners) {
        const glm::vec3 c = Clip(fit, p);
        EXPECT_LE(std::abs(c.x), 1.f) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_LE(std::abs(c.y), 1.f) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_GE(c.z, -1.f);
        EXPECT_LE(c.z, 1.f);
    }
}

TEST_F(ShadowFitTest, ASmallCameraMoveKeepsTheTexelSizeAndMovesTheMapByWholeTexels) {
    float before = 0.f, after = 0.f;
    const glm::mat4 a = FitShadow(*cam, sun, 512, &before);
    // The move is deliberately uneven, so that a whole number of texels cannot come out by chance.
    cam->transform()->SetPosition(cam->transform()->position() + glm::vec3(0.37f, 0.f, 0.21f));
    const glm::mat4 b = FitShadow(*cam, sun, 512, &after);
    EXPECT_FLOAT_EQ(before, after);
    // A fixed world point moves across the map by a whole number of texels, so shadow edges
    // stay on their texels instead of crawling.
    const glm::vec3 shift = (Clip(b, glm::vec3(0.f)) - Clip(a, glm::vec3(0.f))) * (512.f * 0.5f);
    EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f);
}

TEST_F(ShadowFitTest, LookingAtTheSkyStillCoversTheViewUpToTheShadowDistance) {
    cam->transform()->SetPosition({0.f, 20.f, 0.f});
    cam->transform()->SetEulerAngles({-80.f, 0.f, 0.f});
    // With the camera pitched up 80 degrees, no receiver is in view. FitShadow must then still
    // return a usable matrix, tested with a point 10 ahead in the middle of the view.
    EXPECT_TRUE(ShadowReceiverCorners(*cam, 45.f).empty());
    float texel = 0.f;
    const glm::mat4 fit = FitShadow(*cam, sun, 512, &texel);
    const glm::vec3 c = Clip(fit, cam->ViewportToWorldPoint({0.5f, 0.5f, 10.f}));
    EXPECT_LE(std::abs(c.x), 1.f);
    EXPECT_LE(std::abs(c.y), 1.f);
}

}  // namespace
}  // namespace hm
