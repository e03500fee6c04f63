#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/DataManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/deco/ItemUIDeco.h"
#include "game/deco/UIDecoController.h"
#include "game/prefabs/CoreScenes.h"
#include "game/prefabs/DecoModels.h"

namespace hm {
namespace {

using DecoHouse::UIDecoController;

// The real game taken into the decoration rooms, drawn offscreen and written as deco-*.png.
class DecoRoomRenderTest : public test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        GameOptions options;
        options.memoryStore = true;
        options.lang = "en";
        options.ads = "none";
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        ASSERT_TRUE(world->RunUntil([] { return Loaded(CoreScenes::kFarm); }, 5.f, 1.f / 60.f));
        PlayerPrefSave::SetIdMissionCurrent(9);
        PlayerPrefSave::SetLevelCurrent(3);
    }
    static bool Loaded(int index) {
        const Scene* s = World::Current().GetSceneByBuildIndex(index);
        return s && s->isLoaded();
    }
    void EnterRooms() {
        GameStateManager::SceneDecoRoom(nullptr);
        ASSERT_TRUE(world->RunUntil([] { return Loaded(CoreScenes::kDecorRoom); }, 3.f, 1.f / 60.f));
        RunFor(3.5f);  // the loading screen, the items' drop and the view's blend
    }
    static void Furnish(int room, int item) {
        PlayerPrefSave::UnlockDeco(room, item);
        PlayerPrefSave::SetTimeIdleDeco(room, item);
        PlayerPrefSave::SetDecoCurrent(room, item);
    }
    // How many pixels differ clearly between two frames.
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c) d += std::abs(int(a[i + c]) - int(b[i + c]));
            n += d > 60;
        }
        return n;
    }
    void TearDown() override {
        world.reset();
        GameStateManager::ResetState();
        OffscreenRenderTest::TearDown();
    }
};

// The list open on the living room, then the kitchen: each view shows its room above the list;
// the furniture changes a good part of the picture against the empty room.
TEST_F(DecoRoomRenderTest, TwoFurnishedRoomsAndTheItemList) {
    EnterRooms();
    UIDecoController* screen = UIDecoController::instance.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isOpening);
    Capture("deco-living-empty.png");
    const std::vector<uint8_t> empty = pixels;

    Furnish(0, 0);
    GameStateManager::SceneFarm(nullptr);
    ASSERT_TRUE(world->RunUntil([] { return Loaded(CoreScenes::kFarm); }, 3.f, 1.f / 60.f));
    RunFor(3.f);
    Furnish(2, 2);
    EnterRooms();  // the second entry closes the list: the whole house
    ASSERT_FALSE(screen->isOpening);
    Capture("deco-house.png");
    screen->OpenPopup();
    RunFor(1.5f);
    Capture("deco-living-sofa.png");
    const int sofa = Changed(empty, pixels);
    const int frame = window->drawableWidth() * window->drawableHeight();
    EXPECT_GT(sofa, frame / 50) << "the sofa shows in the living room";

    screen->BtnSelectDeco(2);
    RunFor(1.5f);
    Capture("deco-kitchen-list.png");
    EXPECT_GT(Changed(empty, pixels), frame / 5) << "the kitchen is another room";
    // The list shows the kitchen's four items, the dining table in use.
    int active = 0;
    for (const auto& entry : screen->entries())
        if (entry && entry->gameObject()->activeSelf()) {
            ++active;
            EXPECT_EQ(entry->btnUsing->activeSelf(), entry->number == 2) << entry->number;
        }
    EXPECT_EQ(active, 4);
}

// Every piece of the catalogue in rows of four, one room a row, under the room scene's camera
// (the first view is the whole house, so the pieces stand where the house would).
TEST_F(DecoRoomRenderTest, EveryPieceOfTheCatalogue) {
    EnterRooms();
    UIDecoController* screen = UIDecoController::instance.Get();
    ASSERT_NE(screen, nullptr);
    screen->OpenPopup();  // the list away: the whole view
    RunFor(1.2f);
    if (GameObject* house = GameObject::Find("DecoHouse")) house->SetActive(false);
    const DataManager* data = DataManager::instance.Get();
    ASSERT_NE(data, nullptr);
    std::vector<Ref<GameObject>> pieces;
    const auto& rooms = data->DataDeco.listItemDeco;
    for (size_t r = 0; r < rooms.size(); ++r)
        for (size_t n = 0; n < rooms[r].listDeco.size(); ++n) {
            pieces.emplace_back(DecoModels::ItemTemplate(rooms[r].listDeco[n]).Instantiate());
        }
    RunFor(1.1f);  // their drop in done
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->transform()->SetPosition({(float(i % 4) - 1.5f) * 3.2f, 11.f - float(i / 4) * 2.6f, 0.f});
    RunFor(0.1f);
    const std::vector<uint8_t> furnished = (Capture("deco-catalogue.png"), pixels);
    for (const Ref<GameObject>& piece : pieces) piece->SetActive(false);
    RunFor(0.1f);
    Capture("deco-catalogue-empty.png");
    // Each piece covers a fair patch of its cell: about a twentieth of the frame for the twenty.
    EXPECT_GT(Changed(furnished, pixels), window->drawableWidth() * window->drawableHeight() / 20);
}

}  // namespace
}  // namespace hm
