#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "game/core/data/GameDataLoader.h"
#include "game/ui/BaseUI.h"
#include "tests/game/progression/ProgressionTest.h"
#include "tests/support/OffscreenTarget.h"

namespace hm::test {
namespace {

constexpr int kWidth = OffscreenTarget::kWidth, kHeight = OffscreenTarget::kHeight;

// The progression's interface over a patch of farm, drawn through SDL's offscreen driver with
// the shipped tables and texts. Each picture is also written as a PNG, for a person to look at.
class ProgressionRender : public ProgressionTest {
protected:
    void Configure(DataManager& tables) override {
        GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
        ASSERT_TRUE(load.ok());
        texts = load.data.Language;
        tables.SetTables(std::move(load.data));
    }

    void SetUp() override {
        ProgressionTest::SetUp();
        std::string error;
        ASSERT_TRUE(target.Open(&error)) << error;
        language->Language = texts;
        language->ChangeLanguage(LanguageManager::kEnglish);

        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>(Primitives::Plane({80.f, 80.f}, {0.49f, 0.74f, 0.33f, 1.f}),
                                           Material::Create(glm::vec4(1.f)));
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50.f, -30.f, 0.f});
        sun->AddComponent<Light>();
        camera->transform()->SetPosition({0.f, 16.f, -14.f});
        camera->transform()->SetEulerAngles({50.f, 0.f, 0.f});
        Step();
    }

    void TearDown() override {
        target.Close();
        ProgressionTest::TearDown();
    }

    Pixels Draw(const std::string& name) {
        Step();
        target.renderer->Render({kWidth, kHeight, 1.f});
        Pixels p{target.renderer->ReadPixels(kWidth, kHeight)};
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hollowmead-renders";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / (name + ".png")).string();
        std::string error;
        EXPECT_TRUE(Renderer::SavePng(file, kWidth, kHeight, p.rgba, &error)) << error;
        std::printf("picture: %s\n", file.c_str());
        return p;
    }

    // Pixels in a box of screen points (canvas units are half a pixel here) that pass pred.
    template <class Pred>
    static int Count(const Pixels& p, int x0, int y0, int x1, int y1, Pred pred) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
                if (pred(p.at(x, y))) ++n;
        return n;
    }
    static bool ExpBlue(const uint8_t* c) { return c[0] < 150 && c[1] > 180 && c[2] > 220; }
    static bool Cream(const uint8_t* c) { return c[0] > 245 && c[1] > 235 && c[2] > 205 && c[2] < 230; }
    static bool Yellow(const uint8_t* c) { return c[0] > 235 && c[1] > 185 && c[1] < 225 && c[2] < 80; }
    static bool Green(const uint8_t* c) { return c[0] < 120 && c[1] > 170 && c[2] < 110; }

    ExcelLanguage texts;
    OffscreenTarget target;
};

TEST_F(ProgressionRender, TheHudWithAMissionAndTheArrowTowardAFarTarget) {
    PlayerPrefSave::SetLevelCurrent(3);
    PlayerPrefSave::SetExpCurrent(30.f);  // half of level 3's need of 60
    PlayerPrefSave::SetGold(12840);
    PlayerPrefSave::SetGem(85);
    PlayerPrefSave::SetIdMissionCurrent(1);
    PlayerPrefSave::SetCountMission(1, 2);
    controller->ChangeGold(0, false);
    controller->ChangeGem(0, false);
    ui.hud->UpdateText();
    GameStateManager::SceneFarm(nullptr);
    EndLoading();
    manager->targetMissionLookat[1]->SetPosition({30.f, 0.f, 20.f});
    RunFor(1.2f);
    const Pixels p = Draw("hud_mission_arrow");

    // The experience bar (pixels 64..184 across, 887..917 up) is lit over the left half of its
    // inside only (the white count sits over part of it).
    const int lit = Count(p, 68, 897, 120, 907, ExpBlue);
    const int unlit = Count(p, 128, 897, 180, 907, ExpBlue);
    EXPECT_GT(lit, 52 * 10 / 2);
    EXPECT_LT(unlit, 20);
    // The mission card is cream; the arrow's yellow head is drawn near the middle of the screen.
    EXPECT_GT(Count(p, 20, 760, 330, 840, Cream), 3000);
    EXPECT_GT(Count(p, 170, 330, 370, 580, Yellow), 400);
    // The arrow points right, toward the target off to the right of the view.
    EXPECT_GT(ui.mission->arrowRectTrans->up().x, 0.5f);
}

TEST_F(ProgressionRender, TheMarkerFloatsOverTheMissionsSpotUpClose) {
    PlayerPrefSave::SetIdMissionCurrent(0);
    GameStateManager::SceneFarm(nullptr);
    manager->targetMissionLookat[0]->SetPosition({2.f, 0.f, 1.f});
    manager->targetArrowLookat[0]->SetPosition({2.f, 0.f, 3.f});
    EndLoading();
    RunFor(1.f);
    ASSERT_TRUE(marker->activeSelf());
    const Pixels p = Draw("hud_marker");
    // The marker's screen position shows its warm yellow.
    const glm::vec3 at =
        camera->WorldToScreenPoint(marker->transform()->GetChild(0)->position() + glm::vec3(0.f, 1.2f, 0.f));
    const auto warm = [](const uint8_t* c) { return c[0] > 200 && c[1] > 140 && c[2] < 90; };
    EXPECT_GT(Count(p, int(at.x) - 20, int(at.y) - 40, int(at.x) + 20, int(at.y) + 40, warm), 200);
}

TEST_F(ProgressionRender, TheLevelUpPopup) {
    PlayerPrefSave::SetLevelCurrent(3);
    PlayerPrefSave::SetExpCurrent(59.f);
    PostExp(5.f);  // level 4: gold, gems, three new things and the products of level 4
    ASSERT_EQ(PlayerPrefSave::LevelCurrent(), 4);
    RunFor(1.f);
    const Pixels p = Draw("levelup");
    EXPECT_TRUE(levelUp->popup->IsShown());
    // The green button at the bottom of the panel and the big yellow star at its top.
    EXPECT_GT(Count(p, 170, 180, 370, 240, Green), 4000);
    EXPECT_GT(Count(p, 220, 650, 320, 740, Yellow), 2500);
}

}  // namespace
}  // namespace hm::test
