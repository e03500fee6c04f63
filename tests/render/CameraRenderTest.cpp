#include <gtest/gtest.h>

#include "tests/render/FarmRenderTest.h"

#include <cstdint>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/boot/GameBootstrap.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/data/LevelTable.h"
#include "game/prefabs/CoreScenes.h"
#include "game/prefabs/ui/LevelUpPrefab.h"

namespace hm {
namespace {

// The farm as the game shows it, its camera turned by the director, drawn offscreen and written
// beside the test as camera-*.png.
class CameraRenderTest : public test::FarmRenderTest {
protected:
    void SetUp() override {
        FarmRenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        director = CameraOverview::instance.Get();
        ASSERT_NE(director, nullptr);
    }

    // Whether a pixel within radius of the viewport point (0..1 each way) passes the test.
    template <class F>
    bool Near(glm::vec2 viewport, int radius, F&& test) const {
        const int w = window->drawableWidth(), h = window->drawableHeight();
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = glm::clamp(int(viewport.x * float(w)) + dx, 0, w - 1);
                const int row = glm::clamp(h - 1 - int(viewport.y * float(h)) - dy, 0, h - 1);
                const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
                if (test(p[0], p[1], p[2])) return true;
            }
        return false;
    }
    glm::vec2 Seen(const Transform* t) const {
        return glm::vec2(camera->WorldToViewportPoint(t->position()));
    }

    CameraOverview* director = nullptr;
};

// Reaching level 4 and closing its panel pans to the popcorn maker's plot, now for sale: its
// pad, padlock and price in the middle of the picture while the farmer, far off, stands still;
// three seconds later the picture is back on the farmer.
TEST_F(CameraRenderTest, ALevelUpPansToThePlotItNamesThenReturnsToTheFarmer) {
    GameObject* plot = GameObject::Find("Machine_Popcorn");
    ASSERT_NE(plot, nullptr);
    GameManager* manager = GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    const Transform* farmer = manager->player.Get();
    ASSERT_NE(farmer, nullptr);
    const glm::vec3 start = farmer->position();

    PlayerPrefSave::SetLevelCurrent(3);
    PlayerPrefSave::SetExpCurrent(0.f);
    const DataManager* data = DataManager::instance.Get();
    ASSERT_NE(data, nullptr);
    Observer::EventDispatcher::Instance()->PostEvent<EventID::OnChangeExp>(
        LevelTable::ExpNeed(data->dataLevelUp, 3));
    ASSERT_EQ(PlayerPrefSave::LevelCurrent(), 4);
    RunFor(1.f);
    GameObject* panel = GameObject::Find(LevelUpPrefab::kName);
    ASSERT_NE(panel, nullptr);
    Transform* ok = panel->transform()->Find("Panel/BtnOk");
    ASSERT_NE(ok, nullptr);
    ok->GetComponent<Button>()->Click();

    RunFor(2.f);
    Capture("camera-tutorial-pan.png");
    EXPECT_TRUE(manager->pauseControl);
    const glm::vec2 padlock =
        glm::vec2(camera->WorldToViewportPoint(plot->transform()->position() + glm::vec3(0.f, 1.35f, 0.f)));
    EXPECT_NEAR(padlock.x, 0.5f, 0.05f);
    EXPECT_NEAR(padlock.y, 0.5f, 0.08f);
    // The pad's white border in front and at both sides (the sign stands at its back).
    const float half = 1.2f;
    for (const glm::vec3 edge :
         {glm::vec3(0.f, 0.07f, -half), glm::vec3(-half, 0.07f, 0.f), glm::vec3(half, 0.07f, 0.f)}) {
        const glm::vec2 at = glm::vec2(camera->WorldToViewportPoint(plot->transform()->position() + edge));
        EXPECT_TRUE(Near(at, 3, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; }))
            << "no white border at " << edge.x << ", " << edge.z;
    }
    const glm::vec2 away = Seen(farmer);
    EXPECT_TRUE(away.x < 0.f || away.x > 1.f || away.y < 0.f || away.y > 1.f)
        << "the farmer is still in view";

    RunFor(2.5f);
    Capture("camera-after-pan.png");
    EXPECT_FALSE(manager->pauseControl);
    EXPECT_NEAR(glm::distance(farmer->position(), start), 0.f, 0.05f);
    EXPECT_NEAR(glm::distance(Seen(farmer), glm::vec2(0.5f)), 0.f, 0.1f);
}

}  // namespace
}  // namespace hm
