/*
 * Builds farm prefabs or panels in a bare world, lets time run, saves a picture and reads a few
 * pixels back as colours. SetUp provides the light, the ground and the loaded game tables; a test
 * then writes any saved state it needs, instantiates prefabs, steps the world and captures.
 * Capture has to come before At, because At reads the pixels of the last picture. Saved state goes
 * in before the object that depends on it, since the prefabs take it up as they start. Looks that
 * no assertion covers are left to the eye in the PNGs.
 */
#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/AnimalAutoMove.h"
#include "game/farm/AnimalController.h"
#include "game/farm/MainHouse.h"
#include "game/farm/PositionKey.h"
#include "game/farm/TreeController.h"
#include "game/prefabs/AnimalPenPrefab.h"
#include "game/prefabs/FruitTreePrefab.h"
#include "game/prefabs/MainHousePrefab.h"
#include "game/prefabs/StorageHousePrefab.h"
#include "game/prefabs/ui/StoragePrefab.h"
#include "game/prefabs/ui/TreePanelPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIStorageHouse.h"
#include "game/ui/UITree.h"

namespace hm {
namespace {

// Farm objects and their panels with the game's own tables, drawn through SDL's offscreen driver
// and written beside the test as farm-*.png.
class FarmObjectsRenderTest : public test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself.
        if (IsSkipped()) return;
        // The settings are one shared object, so they are put back to defaults in case an earlier
        // test changed them.
        RenderSettings::Get() = RenderSettings{};
        world->GetOrAddSystem<PhysicsWorld>();
        GameObject::Create(Observer::EventDispatcher::kObjectName)->AddComponent<Observer::EventDispatcher>();
        GameObject::Create("UIController")->AddComponent<UIController>();
        GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
        ASSERT_TRUE(load.ok());
        DataManager* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
        data->SetEnabled(false);
        data->SetTables(load.data);
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetEulerAngles({50.f, 35.f, 0.f});
        GameObject* meadow = GameObject::Create("Meadow");
        meadow->AddComponent<MeshRenderer>(
            MeshBuilder().SetColor({0.55f, 0.78f, 0.36f, 1.f}).Plane({80.f, 80.f}).Build(), nullptr);
        // The walkable area stays inside the 80 by 80 meadow. It is only configured here; a test
        // whose animals walk calls BuildNavMesh itself once its pens stand.
        meadow->AddComponent<NavMeshSurface>()->groundSize = {60.f, 60.f};
    }

    // Places the camera above the target and on its negative z side, looking down at it. With
    // target {0, 0, 1.5} and distance 19 it stands at (0, 15.2, -10.28).
    Camera* LookAt(const glm::vec3& target, float distance) {
        GameObject* go = GameObject::Create("Main Camera");
        Camera* camera = go->AddComponent<Camera>();
        go->transform()->SetPosition(target + glm::vec3(0.f, distance * 0.8f, -distance * 0.62f));
        go->transform()->LookAt(target);
        return camera;
    }
    // Returns the colour drawn at a world point, with channels from 0 to 1. Screen y counts from
    // the bottom and pixel rows from the top, hence the flip. A point outside the view is clamped
    // to the nearest edge pixel, so a badly aimed camera gives a wrong colour and not a read past
    // the buffer. It does not test for occlusion: whatever stands in front is what it reads.
    glm::vec3 At(const Camera& camera, const glm::vec3& world) const {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const int x = glm::clamp(int(screen.x), 0, w - 1), row = glm::clamp(h - 1 - int(screen.y), 0, h - 1);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }

    // Created with the fixture, so it is there before SetUp runs, and a new one is made for each
    // test because gtest builds a new fixture per test.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
};

// A hen house and a dairy pen with their yields lying ready, the animals wandering.
TEST_F(FarmObjectsRenderTest, PensWithTheirAnimalsAndProduce) {
    // Takes the values as a copy and adds the keys that both pens share. The harvest status is
    // what makes the produce lie ready from the start.
    auto pen = [](const char* name, glm::vec3 at, nlohmann::json values) {
        values["name"] = name;
        values["position"] = {at.x, at.y, at.z};
        values["status"] = "harvest";
        return Template(AnimalPenPrefab::kName, &AnimalPenPrefab::Build, values)
            .Instantiate()
            ->GetComponent<AnimalController>();
    };
    AnimalController* hens = pen("HenHouse", {-4.6f, 0.f, 0.f},
                                 {{"animal", "hen"}, {"count", 4}, {"idFood", 0}, {"idProduct", 8}});
    AnimalController* cows =
        pen("DairyPen", {4.6f, 0.f, 0.f},
            {{"animal", "cow"}, {"count", 3}, {"idFood", 1}, {"idProduct", 9}, {"width", 7.5}});
    // Fixed draws, so the animals and the produce stand where they stood when the picture was checked.
    for (AnimalController* pen : {hens, cows}) {
        pen->SeedRandom(3);
        // The seed restarts for each pen, so four hens use 11 to 14 and three cows 11 to 13.
        // Seeding comes before the first step so that the wandering draws from these seeds.
        uint32_t seed = 11;
        for (const Ref<AnimalAutoMove>& a : pen->listAnimal) a->SeedRandom(seed++);
    }
    world->Step(1.f / 60.f);
    // Built after the pens are in the world and before the three seconds of wandering. A failed
    // build ends the test, as the animals' places would mean nothing.
    ASSERT_TRUE(GameObject::Find("Meadow")->GetComponent<NavMeshSurface>()->BuildNavMesh());
    RunFor(3.f);
    Camera* camera = LookAt({0.f, 0.f, 1.5f}, 19.f);
    RunFor(0.1f);
    Capture("farm-pens.png");

    // The first product of the hens is read below, so a wrong size has to end the test here.
    ASSERT_EQ(hens->listProductHarvest.size(), 3u);
    ASSERT_EQ(cows->listProductHarvest.size(), 2u);
    // An egg in the straw is the egg's cream, a cow's back is white.
    const glm::vec3 egg =
        At(*camera, hens->listProductHarvest[0]->transform()->position() + glm::vec3(0.f, 0.24f, 0.f));
    EXPECT_GT(egg.r, 0.8f);
    EXPECT_GT(egg.g, 0.75f);
    // Every animal shows white where its body is (unless another stands in front of it).
    for (AnimalController* pen : {hens, cows}) {
        // Counts the animals whose body pixel is nearly white: the channels must add up to more
        // than 2.4 of 3, an average above 0.8. The sample height follows the animal, 0.95 for a
        // cow and 0.5 for a hen.
        int white = 0;
        for (const Ref<AnimalAutoMove>& a : pen->listAnimal) {
            const glm::vec3 c =
                At(*camera, a->transform()->position() + glm::vec3(0.f, pen == cows ? 0.95f : 0.5f, 0.f));
            white += c.r + c.g + c.b > 2.4f ? 1 : 0;
        }
        // One animal per pen may be hidden behind another, so three of four hens or two of three
        // cows are enough.
        EXPECT_GE(white, int(pen->listAnimal.size()) - 1) << pen->name();
    }
}

// The storage panel listing what is held, and its sell dialog over it.
TEST_F(FarmObjectsRenderTest, StoragePanelAndSellDialog) {
    // Five different products are stocked before the panel exists; the row count below relies on
    // that number.
    for (auto [id, count] : {std::pair{0, 12}, {1, 4}, {8, 6}, {9, 2}, {10, 1}})
        PlayerPrefSave::ChangeTotalProduct(id, count);
    // The camera is not kept, because this test checks the panel's state and reads no pixels.
    LookAt({0.f, 0.f, 0.f}, 12.f);
    Template(StorageHousePrefab::kName, &StorageHousePrefab::Build, {{"name", "StorageHouse"}}).Instantiate();
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    UIStorageHouse* storage = Template(StoragePrefab::kStorage, &StoragePrefab::BuildStorage)
                                  .Instantiate(canvas->transform())
                                  ->GetComponent<UIStorageHouse>();
    world->Step(1.f / 60.f);
    storage->ShowStorageOnUI();
    RunFor(1.f);
    Capture("farm-storage.png");
    int shown = 0;
    // Rows are counted by their active flag, so a row that exists but is switched off does not
    // count.
    for (const Ref<GameObject>& row : storage->ListProduct) shown += row->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 5);

    storage->ShowInfoSell(0);
    RunFor(1.f);
    Capture("farm-sell.png");
    // Product 0 was stocked with 12, and the dialog is expected to open at half of that.
    EXPECT_EQ(storage->currentCount, 6);
}

// A ripe apple tree being picked, seen through its close-up, with the overlay's hint: two fruit
// are down and falling, four still hang.
TEST_F(FarmObjectsRenderTest, TreeBeingPicked) {
    // The key is made from a position, so it has to match where the tree stands; the prefab is
    // given no position below. The status string must stay spelled exactly as it is here.
    store->SetString(PositionKey::Make(TreeController::kKeyStatus, {0.f, 0.f, 0.f}), "havest");
    TreeController* tree = Template(FruitTreePrefab::kName, &FruitTreePrefab::Build,
                                    {{"name", "AppleTree"}, {"idProduct", 6}, {"fruits", 6}})
                               .Instantiate()
                               ->GetComponent<TreeController>();
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    UITree* overlay = Template(TreePanelPrefab::kName, &TreePanelPrefab::Build)
                          .Instantiate(canvas->transform())
                          ->GetComponent<UITree>();
    world->Step(1.f / 60.f);
    RunFor(1.2f);  // the fruit has popped in
    tree->ActionHarvest();
    // Each tap follows a pause of 0.55 s. Only 0.12 s pass after the second one, so its fruit is
    // still falling in the picture.
    for (int i = 0; i < 2; ++i) {
        RunFor(0.55f);
        tree->Tap();
    }
    RunFor(0.12f);
    const Transform* closeUp = tree->CameraView->transform();
    GameObject* eye = GameObject::Create("Main Camera");
    Camera* camera = eye->AddComponent<Camera>();
    eye->transform()->SetPosition(closeUp->position());
    // The eye takes its position from the tree's close-up view but is turned towards objShake, so
    // it does not depend on that view's own rotation.
    eye->transform()->LookAt(tree->objShake->position());
    RunFor(0.2f);
    Capture("farm-tree.png");

    // The test never opens the overlay itself, so the popup has to be shown through the tree's own
    // steps.
    EXPECT_TRUE(overlay->Popup->IsShown());
    ASSERT_EQ(tree->fruitTemp.size(), 2u);
    // A fruit still on the tree shows the apple's red.
    const glm::vec3 apple =
        At(*camera, tree->listFruitOnTree[3]->transform()->position() + glm::vec3(0.f, 0.2f, 0.f));
    EXPECT_GT(apple.r, 0.45f);
    EXPECT_LT(apple.g, 0.35f);
}

}  // namespace
// The farmer's house at the tutorial's last mission: whitewashed under a red roof, its door's
// circle on the ground before it.
TEST_F(FarmObjectsRenderTest, TheFarmersHouseWithItsDoorCircle) {
    // The mission is saved before the house is built, as the door circle depends on it. This test
    // lies outside the unnamed namespace but can still use the fixture, which is visible
    // throughout the enclosing one.
    PlayerPrefSave::SetIdMissionCurrent(8);
    MainHouse* house = Template(MainHousePrefab::kName, &MainHousePrefab::Build, {{"name", "MainHouse"}})
                           .Instantiate()
                           ->GetComponent<MainHouse>();
    Camera* camera = LookAt({0.f, 1.f, -1.5f}, 13.f);
    RunFor(0.2f);
    Capture("farm-main-house.png");
    ASSERT_TRUE(house->objCircle->gameObject()->activeSelf());
    // 0.95 to the side of the door point lands on the ring's band and not in its open middle; 0.04
    // lifts the sample just off the ground.
    const glm::vec3 ring = At(*camera, house->DoorPoint() + glm::vec3(0.95f, 0.04f, 0.f));
    EXPECT_GT(ring.r + ring.g + ring.b, 2.4f) << "the white ring";
    const glm::vec3 roof = At(*camera, {-1.5f, 3.6f, -1.2f});
    // Red is compared with green and not with a fixed shade, so a change of lighting matters less.
    EXPECT_GT(roof.r, roof.g + 0.15f) << "a red roof";
    const glm::vec3 wall = At(*camera, {-2.6f, 1.f, -2.25f});
    EXPECT_GT(wall.r + wall.g + wall.b, 2.f) << "a white wall";
}

}  // namespace hm
