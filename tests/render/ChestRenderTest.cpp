/*
 * Builds a small scene of its own, with a sun, a meadow, a camera and two chests made from the
 * chest prefab, and checks the colours of the drawn picture. SetUp prepares the player's level,
 * the event dispatcher and the scene before a chest is placed. The test then runs a few frames,
 * captures the picture and samples it at world positions through the camera.
 */
#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <memory>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/ChestOnMap.h"
#include "game/prefabs/ChestPrefab.h"

namespace hm {
namespace {

// The two chests of the farm on a meadow, drawn offscreen and written beside the test as
// chest-farm.png: the colour chest shows its first colour, the rewarded one its wood.
class ChestRenderTest : public test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        // The render settings are global to the process; resetting them keeps what an earlier test
        // set out of this picture.
        RenderSettings::Get() = RenderSettings{};
        PlayerPrefSave::SetLevelCurrent(3);
        GameObject::Create(Observer::EventDispatcher::kObjectName)->AddComponent<Observer::EventDispatcher>();
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetEulerAngles({50.f, 35.f, 0.f});
        GameObject* meadow = GameObject::Create("Meadow");
        meadow->AddComponent<MeshRenderer>(
            MeshBuilder().SetColor({0.55f, 0.78f, 0.36f, 1.f}).Plane({40.f, 40.f}).Build(), nullptr);
        GameObject* eye = GameObject::Create("Main Camera");
        camera = eye->AddComponent<Camera>();
        eye->transform()->SetPosition({0.f, 5.6f, -4.3f});
        eye->transform()->LookAt({0.f, 0.4f, 0.f});
    }
    // Builds a chest from the same kind of JSON values a scene placement carries: name, position
    // and the flag that makes it the rewarded one.
    ChestOnMap* Place(const char* name, float x, bool rewarded) {
        const nlohmann::json values = {
            {"name", name}, {"position", {x, 0.f, 0.f}}, {"isRewardedChest", rewarded}};
        return Template(ChestPrefab::kName, &ChestPrefab::Build, values)
            .Instantiate(nullptr)
            ->GetComponent<ChestOnMap>();
    }
    // Projects a world point to the screen, flips y because rows are stored from the top, and
    // reads that pixel. A point outside the picture is clamped to its edge, so a wrong position
    // gives an edge colour and not an error.
    glm::vec3 At(const glm::vec3& world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const int x = glm::clamp(int(screen.x), 0, w - 1), row = glm::clamp(h - 1 - int(screen.y), 0, h - 1);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }

    // Opened as a member, so it exists before SetUp makes its first PlayerPrefSave call, and it
    // lives as long as the fixture.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Camera* camera = nullptr;
};

TEST_F(ChestRenderTest, TheColourChestAndTheRewardedChestStandOnTheFarm) {
    Place("ChestBundle", -1.1f, false);
    Place("ChestReward", 1.1f, true);
    RunFor(0.2f);
    Capture("chest-farm.png");
    // The front of each body, under its lid: red for the colour chest's first colour, wood brown.
    const glm::vec3 red = At({-1.1f + 0.25f, 0.3f, -0.46f});
    EXPECT_GT(red.r, 0.5f);
    EXPECT_LT(red.g, 0.35f);
    const glm::vec3 wood = At({1.1f + 0.25f, 0.3f, -0.46f});
    // Brown is tested by the order of its channels, red over green over blue, so light and shade
    // don't matter; the limit on red below rules out a very bright surface.
    EXPECT_GT(wood.r, wood.g);
    EXPECT_GT(wood.g, wood.b);
    EXPECT_LT(wood.r, 0.8f);
    // Between the chests and behind them, where only the meadow can be seen.
    const glm::vec3 grass = At({0.f, 0.f, 2.5f});
    EXPECT_GT(grass.g, grass.r);
}

}  // namespace
}  // namespace hm
