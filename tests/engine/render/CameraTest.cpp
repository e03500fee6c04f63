/*
 * Checks the camera's conversions between world, viewport and screen space, the rays it builds
 * from screen points, and the choice of the main camera. The fixture sets a portrait screen and
 * one tilted camera tagged as the main one. Most tests send points through a conversion and back,
 * or compare one conversion with another, while the axis test resets the camera's pose to work
 * with numbers known by hand. The screen size is global and feeds the aspect ratio, so it is set
 * before each test and put back after it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class CameraTest : public test::WorldTest {
protected:
    void SetUp() override {
        Screen::Set(540, 960);
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 60.f;
        go->transform()->SetPosition({1.f, 8.f, -7.f});
        // A tilt about two axes makes the round trips use the full rotation, so a swapped or
        // flipped axis cannot go unnoticed.
        go->transform()->SetEulerAngles({48.f, 15.f, 0.f});
    }
    void TearDown() override { Screen::Set(540, 960); }
    Camera* cam = nullptr;
};

TEST_F(CameraTest, AxesFollowTheLeftHandedWorld) {
    GameObject* go = cam->gameObject();
    go->transform()->SetPosition({0.f, 0.f, 0.f});
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    go->transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    glm::vec3 ahead = cam->WorldToViewportPoint({0.f, 0.f, 10.f});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    // The z of a viewport point is the distance along the viewing axis in world units, not a depth
    // buffer value between 0 and 1.
    EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
    EXPECT_GT(cam->WorldToViewportPoint({1.f, 0.f, 10.f}).x, 0.5f);  // +X is to the right
    EXPECT_GT(cam->WorldToViewportPoint({0.f, 1.f, 10.f}).y, 0.5f);  // +Y is up
    EXPECT_LT(cam->WorldToViewportPoint({0.f, 0.f, -3.f}).z, 0.f);   // behind the camera
    // The top edge of the view sits half the field of view above the axis.
    float top = 10.f * std::tan(glm::radians(30.f));
    // 10 * tan(30 degrees) is about 5.77. Reaching y = 1 there shows that fieldOfView is the full
    // vertical angle, in degrees.
    EXPECT_NEAR(cam->WorldToViewportPoint({0.f, top, 10.f}).y, 1.f, 1e-4f);
}

TEST_F(CameraTest, ViewportAndWorldRoundTrip) {
    // The last point lies outside the 0 to 1 range, so the conversions must not clamp to the
    // visible area.
    const glm::vec3 points[] = {
        {0.5f, 0.5f, 5.f}, {0.f, 0.f, 1.f}, {1.f, 1.f, 30.f}, {0.2f, 0.9f, 12.5f}, {-0.3f, 1.4f, 3.f}};
    for (const glm::vec3& v : points) {
        glm::vec3 world = cam->ViewportToWorldPoint(v);
        glm::vec3 back = cam->WorldToViewportPoint(world);
        EXPECT_NEAR(back.x, v.x, 1e-4f) << v.x << "," << v.y << "," << v.z;
        EXPECT_NEAR(back.y, v.y, 1e-4f);
        EXPECT_NEAR(back.z, v.z, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
    glm::vec3 world{3.f, 0.f, 4.f};
    glm::vec3 v = cam->WorldToViewportPoint(world);
    glm::vec3 s = cam->WorldToScreenPoint(world);
    // Viewport shares become pixels by the 540 x 960 screen size, with y growing upward in both
    // spaces.
    EXPECT_NEAR(s.x, v.x * 540.f, 1e-2f);
    EXPECT_NEAR(s.y, v.y * 960.f, 1e-2f);
    glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, world), 0.f, 1e-3f);

    // A camera drawing into the right half maps the same viewport point to other pixels.
    cam->rect = {0.5f, 0.f, 0.5f, 1.f};
    glm::vec3 half = cam->ViewportToScreenPoint({0.f, 0.5f, 1.f});
    // Viewport x = 0 is the left edge of the camera's own rectangle: 0.5 * 540 = 270 pixels.
    EXPECT_NEAR(half.x, 270.f, 1e-3f);
    EXPECT_NEAR(cam->ScreenToViewportPoint(half).x, 0.f, 1e-5f);
}

TEST_F(CameraTest, RaysThroughAScreenPointHitTheWorldPointShownThere) {
    const glm::vec3 targets[] = {{0.f, 0.f, 0.f}, {4.f, 1.f, 6.f}, {-5.f, 0.f, 2.f}, {1.f, 3.f, -1.f}};
    for (const glm::vec3& target : targets) {
        // WorldToScreenPoint gives the pixel where the target appears, and the ray through that
        // pixel must lead back to the target.
        Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
        // With a unit direction this dot product is the distance along the ray to the point
        // nearest the target. The distance left over at that point is how far the ray misses.
        float along = glm::dot(target - ray.origin, ray.direction);
        EXPECT_GT(along, 0.f);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), target), 0.f, 1e-3f);
        // It starts on the near plane.
        EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    glm::vec3 p{2.f, 0.f, 3.f};
    float narrow = cam->WorldToViewportPoint(p).x;
    // The aspect ratio goes from 540 / 960 = 0.56 to 1.78 while the vertical angle stays the same,
    // so the view gains width only.
    Screen::Set(960, 540);
    float wide = cam->WorldToViewportPoint(p).x;
    // The same point sits nearer the centre of a wider view.
    EXPECT_LT(std::abs(wide - 0.5f), std::abs(narrow - 0.5f));
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    GameObject* other = GameObject::Create("Other");
    // This camera gets no tag here, so it serves as the fallback once the tagged one is off.
    auto* second = other->AddComponent<Camera>();
    Step();
    EXPECT_EQ(Camera::main(), cam);
    cam->gameObject()->SetActive(false);
    // There is no Step after SetActive, so main() must reflect the change at once. With both
    // cameras off it returns null.
    EXPECT_EQ(Camera::main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace hm
