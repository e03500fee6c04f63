/*
 * Poses farmers built from the game's prefab in front of the farm camera and checks that hat,
 * shirt and overalls show up where the model should have them. Tests create the farmers first,
 * then a camera that follows an object by name, run the world, capture and sample. Sample points
 * are given in a farmer's own frame, turned into world points by OnFarmer and into a pixel colour
 * by At, then judged by loose colour predicates. At reads the last captured picture, so Capture
 * has to come first.
 */
#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "game/commerce/PlayerController.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/prefabs/FarmerPrefab.h"

namespace hm {
namespace {

// The farmer on a meadow beside a patch of tilled soil, seen through the farm camera, drawn
// through SDL's offscreen driver and written beside the test as farmer-*.png.
class FarmerRenderTest : public test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        // The settings are shared between tests, so they start from defaults here.
        RenderSettings::Get() = RenderSettings{};
        world->GetOrAddSystem<PhysicsWorld>();
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetEulerAngles({50.f, 35.f, 0.f});
        Ground("Meadow", MeshBuilder().SetColor({0.55f, 0.78f, 0.36f, 1.f}).Plane({80.f, 80.f}),
               {0.f, 0.f, 0.f});
        MeshBuilder soil;
        // The box is 0.1 high and placed at y 0.05, so it rests on the meadow and its top lies
        // clear of the grass.
        soil.SetColor({0.60f, 0.41f, 0.25f, 1.f}).Box({4.2f, 0.1f, 2.8f});
        Ground("Soil", soil, {3.6f, 0.05f, 2.4f});
    }

    static void Ground(const char* name, const MeshBuilder& mesh, const glm::vec3& at) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<MeshRenderer>(mesh.Build(), nullptr);
        go->transform()->SetPosition(at);
    }

    // The name and position arguments overwrite those keys in values, which serves for extra
    // settings such as timeSleep. The name matters beyond looks, because FarmCamera finds whom to
    // follow by it. The yaw is applied after the prefab is built.
    PlayerController* Farmer(const std::string& name, const glm::vec3& at, float yaw,
                             nlohmann::json values = nlohmann::json::object()) {
        values["name"] = name;
        values["position"] = {at.x, at.y, at.z};
        GameObject* go = Template(FarmerPrefab::kName, &FarmerPrefab::Build, values).Instantiate();
        go->transform()->SetEulerAngles({0.f, yaw, 0.f});
        return go->GetComponent<PlayerController>();
    }
    // The camera is a child of the rig, so the pointer is good only as long as the rig lives.
    Camera* FarmCamera(const std::string& follow, float distance) {
        nlohmann::json values = {{"follow", follow}, {"distance", distance}};
        GameObject* rig = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build, values).Instantiate();
        return rig->transform()->Find("Main Camera")->GetComponent<Camera>();
    }

    // Hides the base method to add the prefix and extension: "poses" is written as
    // farmer-poses.png.
    void Capture(const std::string& name) { OffscreenRenderTest::Capture("farmer-" + name + ".png"); }
    // The colour where the camera sees a world point.
    glm::vec3 At(const Camera& camera, const glm::vec3& world) const {
        // Screen y grows upwards while pixel rows run downwards, so y 0 is read from the last row,
        // h - 1. Points outside the view are clamped to the edge.
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const int x = glm::clamp(int(screen.x), 0, w - 1), row = glm::clamp(h - 1 - int(screen.y), 0, h - 1);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
    // A point of the farmer's model, in the farmer's own frame.
    static glm::vec3 OnFarmer(const PlayerController& p, const glm::vec3& local) {
        // Applies the farmer's turn as well as the position, so a point at positive local z stays
        // on the chest at whatever yaw.
        return p.transform()->TransformPoint(local);
    }

    // The predicates compare channels with one another, so light and shade may vary. Here (0.9,
    // 0.75, 0.4) passes, while (0.9, 0.75, 0.5) fails because its blue is over half its red.
    static bool Straw(glm::vec3 c) {
        return c.r > 0.6f && c.g > 0.45f && c.b < 0.5f * c.r && c.r > c.b + 0.3f;
    }
    static bool Red(glm::vec3 c) { return c.r > 0.4f && c.r > c.g + 0.2f && c.r > c.b + 0.2f; }
    static bool Denim(glm::vec3 c) { return c.b > c.r + 0.15f && c.b > 0.35f; }
    // The meadow's own (0.55, 0.78, 0.36) passes; the soil's (0.60, 0.41, 0.25) fails, as its red
    // exceeds its green.
    static bool Grass(glm::vec3 c) { return c.g > c.r && c.g > c.b + 0.1f; }
};

// Evaluates c once for the check and again for each channel when it fails, so c must have no side
// effects. Braced lists with commas must sit inside a call's parentheses, or the preprocessor
// splits them into extra arguments.
#define EXPECT_COLOUR(pred, c) \
    EXPECT_TRUE(pred(c)) << #pred << ": (" << (c).r << ", " << (c).g << ", " << (c).b << ")"

TEST_F(FarmerRenderTest, StandingFarmerFromTheGameCamera) {
    PlayerController* farmer = Farmer("Farmer", {0.f, 0.f, 0.f}, 200.f);
    Camera* camera = FarmCamera("Farmer", 11.f);
    RunFor(0.5f);
    Capture("game-camera");

    // The hat's crown, the shirt and the overalls where the camera sees them, the meadow beside.
    EXPECT_COLOUR(Straw, At(*camera, OnFarmer(*farmer, {0.f, 1.86f, 0.f})));
    EXPECT_COLOUR(Red, At(*camera, OnFarmer(*farmer, {0.f, 1.05f, 0.17f})));
    EXPECT_COLOUR(Denim, At(*camera, OnFarmer(*farmer, {0.f, 0.45f, 0.2f})));
    // This spot is clear of the soil, which starts at x 1.5 (3.6 less half of 4.2).
    EXPECT_COLOUR(Grass, At(*camera, {-2.5f, 0.f, 0.f}));
    // Readable at phone size: the farmer stands at least a twelfth of the screen tall.
    const float feet = camera->WorldToScreenPoint(farmer->transform()->position()).y;
    const float hat = camera->WorldToScreenPoint(OnFarmer(*farmer, {0.f, 1.9f, 0.f})).y;
    // Screen y grows upwards, so hat less feet is positive. On a picture 1000 pixels high the
    // farmer has to cover more than 80.
    EXPECT_GT(hat - feet, 0.08f * float(window->drawableHeight()));
}

TEST_F(FarmerRenderTest, WalkingWorkingAndDozingCloseUp) {
    PlayerController* walker = Farmer("Walker", {-1.6f, 0.f, 0.f}, 150.f);
    PlayerController* sower = Farmer("Sower", {0.f, 0.f, 1.6f}, 200.f);
    PlayerController* waterer = Farmer("Waterer", {1.7f, 0.f, 1.2f}, 230.f);
    PlayerController* harvester = Farmer("Harvester", {1.5f, 0.f, -1.3f}, 190.f);
    PlayerController* sleeper = Farmer("Sleeper", {-1.8f, 0.f, 2.4f}, 170.f, {{"timeSleep", 0.2f}});
    // An empty object at the origin for the camera to follow, which keeps the whole group in view
    // instead of one farmer.
    GameObject::Create("Centre");
    Camera* camera = FarmCamera("Centre", 8.f);
    RunFor(0.1f);
    sower->ChangeStatus(StatusPlayer::gieohat);
    waterer->ChangeStatus(StatusPlayer::tuoinuoc);
    harvester->ChangeStatus(StatusPlayer::thuhoach);
    // Long enough for the poses to be taken up and for the sleeper's 0.2 s limit to run out.
    RunFor(2.f);
    // Caught mid-stride: the walk blend full as the frame is drawn.
    walker->smoothIdle = 1.f + 1.f / 60.f;
    // One step only, matching the extra 1/60 given to smoothIdle; a longer run would let the walk
    // fade before the picture.
    world->Step(1.f / 60.f);
    ASSERT_TRUE(sleeper->fxSleep->activeSelf());
    ASSERT_TRUE(waterer->FarmTools[2]->activeSelf());
    Capture("poses");

    // The sleeper's hat is sampled at the same height as a standing farmer's, so the dozing pose
    // must keep the head there. The harvester has no check of its own and is left to the picture.
    EXPECT_COLOUR(Straw, At(*camera, OnFarmer(*sower, {0.f, 1.86f, 0.f})));
    EXPECT_COLOUR(Straw, At(*camera, OnFarmer(*sleeper, {0.f, 1.86f, 0.f})));
    EXPECT_COLOUR(Red, At(*camera, OnFarmer(*walker, {0.f, 1.05f, 0.17f})));
}

}  // namespace
}  // namespace hm
