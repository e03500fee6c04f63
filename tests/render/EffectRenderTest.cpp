#include <gtest/gtest.h>

#include "tests/render/FarmRenderTest.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/UnlockItem.h"
#include "game/prefabs/CoreScenes.h"
#include "game/presentation/EffectManager.h"
#include "game/progression/UIMission.h"
#include "game/ui/BaseUI.h"

namespace hm {
namespace {

// The farm as the game shows it, with a harvest's effects in the air, drawn offscreen and written
// beside the test as effects-*.png.
class EffectRenderTest : public test::FarmRenderTest {
protected:
    void SetUp() override {
        FarmRenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fx = EffectManager::instance.Get();
        ASSERT_NE(fx, nullptr);
    }

    const uint8_t* Pixel(glm::vec2 screen) const {
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const int x = glm::clamp(int(screen.x), 0, w - 1), row = glm::clamp(h - 1 - int(screen.y), 0, h - 1);
        return &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
    }
    // Whether a pixel within radius of the screen point passes the test.
    template <class F>
    bool Near(glm::vec2 screen, int radius, F&& test) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const uint8_t* p = Pixel(screen + glm::vec2(float(dx), float(dy)));
                if (test(p[0], p[1], p[2])) return true;
            }
        return false;
    }
    GameObject* ActiveOf(const Template& prefab) const {
        for (const Ref<GameObject>& o : SCR_Pool::GetObjectList(prefab))
            if (o && o->activeSelf()) return o.Get();
        return nullptr;
    }

    EffectManager* fx = nullptr;
};

TEST_F(EffectRenderTest, AHarvestMidFlightShowsTheProductsTheStarAndTheCount) {
    // The two crop cells nearest the middle of the view.
    std::vector<ItemOnField*> cells;
    for (GameObject* root : world->GetSceneByBuildIndex(CoreScenes::kFarm)->GetRootGameObjects())
        for (ItemOnField* cell : root->GetComponentsInChildren<ItemOnField>()) cells.push_back(cell);
    ASSERT_GE(cells.size(), 2u);
    const glm::vec2 middle(window->drawableWidth() / 2.f, window->drawableHeight() / 2.f);
    auto offCentre = [&](const ItemOnField* c) {
        return glm::distance(glm::vec2(camera->WorldToScreenPoint(c->transform()->position())), middle);
    };
    std::sort(cells.begin(), cells.end(), [&](auto* a, auto* b) { return offCentre(a) < offCentre(b); });
    // From the middle of the view the star's way up to the level badge runs behind the mission
    // panel, which is put away for the picture.
    if (UIMission* mission = UIMission::instance.Get()) mission->popup->HidePopup(false);
    for (size_t i = 0; i < 2; ++i) {
        const FieldController* field = cells[i]->fieldController.Get();
        ASSERT_NE(field, nullptr);
        fx->SpawnFxProduct(field->idProduct, cells[i]->transform());
    }
    RunFor(0.35f);
    Capture("effects-harvest.png");

    // The products tumble up out of the cells in their own colour (wheat: a warm yellow).
    GameObject* burst = ActiveOf(fx->fxProduct);
    ASSERT_NE(burst, nullptr);
    const ParticleSystem* system = burst->GetComponent<ParticleSystem>();
    ASSERT_GT(system->particleCount(), 0);
    int productsSeen = 0;
    for (const Particle& p : system->particles())
        if (Near(glm::vec2(camera->WorldToScreenPoint(p.position)), 3,
                 [](int r, int g, int b) { return r > 170 && g > 120 && b < 120 && r > b + 70; }))
            ++productsSeen;
    EXPECT_GE(productsSeen, system->particleCount() / 2);

    // The experience star on its way to the level badge.
    GameObject* star = ActiveOf(fx->fxExpOnUi);
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(Near(glm::vec2(star->transform()->position()), 4,
                     [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; }));

    // The "+1" rising over the cell: white with a dark rim.
    GameObject* count = ActiveOf(fx->fxtxtCount);
    ASSERT_NE(count, nullptr);
    const glm::vec3 text = count->transform()->GetChild(0)->position();
    const glm::vec2 onScreen(camera->WorldToScreenPoint(text));
    EXPECT_TRUE(Near(onScreen, 12, [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }));
    EXPECT_TRUE(Near(onScreen, 12, [](int r, int g, int b) { return r < 80 && g < 60 && b < 50; }));
}

TEST_F(EffectRenderTest, AProductHandedOverToTheHudFliesAsItsOwnIcon) {
    GameObject* tutorial = GameObject::Find("TutField");
    ASSERT_NE(tutorial, nullptr);
    const FieldController* field = tutorial->GetComponent<FieldController>();
    ASSERT_NE(field, nullptr);
    // Well inside the view: the bursts rise in front of the farmer.
    Transform* spot = GameObject::Create("Spot")->transform();
    spot->SetPosition(glm::vec3(camera->ScreenToWorldPoint({270.f, 430.f, 12.f})));
    fx->SpawnFxProduct(field->idProduct, spot);
    for (int frame = 0; frame < 120 && !ActiveOf(fx->fxProductOnUi); ++frame) RunFor(1.f / 60.f);
    RunFor(0.2f);
    GameObject* icon = ActiveOf(fx->fxProductOnUi);
    ASSERT_NE(icon, nullptr);
    Capture("effects-to-storage.png");
    // The wheat emoji is golden.
    EXPECT_TRUE(Near(glm::vec2(icon->transform()->position()), 6,
                     [](int r, int g, int b) { return r > 190 && g > 130 && b < 110 && r > b + 80; }));
}

TEST_F(EffectRenderTest, AnIncomeBadgePopsUpInTheMiddleAndFliesToItsCounter) {
    fx->SpawnIncomeTextUI(EffectManager::kTypeGold, 1500);
    RunFor(0.4f);
    Capture("effects-income.png");
    GameObject* badge = ActiveOf(fx->fxRewardUI);
    ASSERT_NE(badge, nullptr);
    const glm::vec2 middle(window->drawableWidth() / 2.f, window->drawableHeight() / 2.f);
    EXPECT_NEAR(glm::distance(glm::vec2(badge->transform()->position()), middle), 0.f, 1.f);
    // The coin on the left, the white amount on the right, on the dark pill.
    auto centre = [](Transform* t) {
        const auto corners = static_cast<RectTransform*>(t)->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    };
    EXPECT_TRUE(Near(centre(badge->transform()->GetChild(1)), 6,
                     [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; }));
    EXPECT_TRUE(Near(centre(badge->transform()->GetChild(0)), 20,
                     [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }));
    RunFor(1.2f);
    EXPECT_FALSE(badge->activeSelf()) << "it has landed on the gold counter";
}

// The farmer standing on the hen house's plot a second into paying: coins jump from the farmer
// to the plot, and the sign shows the price left.
TEST_F(EffectRenderTest, APlotBeingPaidTakesCoinsFromTheFarmer) {
    GameObject* go = GameObject::Find(UnlockItem::kHenHouse);
    ASSERT_NE(go, nullptr);
    UnlockItem* plot = go->GetComponent<UnlockItem>();
    ASSERT_NE(plot, nullptr);
    ASSERT_FALSE(plot->IsUnlocked());
    const double gold = PlayerPrefSave::Gold();
    Transform* farmer = GameManager::instance->player.Get();
    ASSERT_NE(farmer, nullptr);
    farmer->SetPosition(plot->transform()->position() + glm::vec3(0.f, 0.f, -0.3f));
    RunFor(1.f);
    Capture("effects-plot-paid.png");

    // 150: one step of 50, then steps of 5.
    EXPECT_LT(plot->price, 150.f);
    EXPECT_GT(plot->price, 0.f);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), gold - (150. - double(plot->price)));
    // A coin in the air is gold.
    GameObject* coin = ActiveOf(fx->fxGold);
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(Near(glm::vec2(camera->WorldToScreenPoint(coin->transform()->position())), 4,
                     [](int r, int g, int b) { return r > 190 && g > 140 && b < 110 && r > b + 90; }));
    // The price over the sign: white digits with a dark rim.
    const glm::vec3 label = go->transform()->GetChild(0)->GetChild(1)->position();
    const glm::vec2 onScreen(camera->WorldToScreenPoint(label));
    EXPECT_TRUE(Near(onScreen, 14, [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }));
    EXPECT_TRUE(Near(onScreen, 14, [](int r, int g, int b) { return r < 80 && g < 60 && b < 50; }));
}

}  // namespace
}  // namespace hm
