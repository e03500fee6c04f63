/*
 * Builds a world with one machine, drives its panel through button callbacks until four recipes
 * sit in four different states, then checks those states and the colours drawn for them. The scene
 * is assembled inside a build scope that closes before time first runs. Time then advances between
 * the clicks so that one action can take effect before the next. Pixels are read last, because the
 * sampling lambda looks into the buffer that the capture fills.
 */
#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageUIMachine.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/MachineController.h"
#include "game/prefabs/MachinePrefab.h"
#include "game/prefabs/ui/MachinePanelPrefab.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/LanguageManager.h"
#include "game/ui/ItemUIMachine.h"
#include "game/ui/UIMachine.h"

namespace hm {
namespace {

using Observer::EventDispatcherExtension;

// The machine panel over a bakery of four recipes, one in each state, reached through the
// panel's own buttons: bread collected-ready, a cake baking, a pie queued, popcorn idle.
class MachinePanelRenderTest : public test::OffscreenRenderTest {};

TEST_F(MachinePanelRenderTest, OneRowInEachState) {
    auto store = KeyValueStore::OpenInMemory();
    GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
    ASSERT_TRUE(load.ok());
    PlayerPrefSave::SetIdMissionCurrent(9);
    PlayerPrefSave::SetLevelCurrent(30);
    PlayerPrefSave::SetGem(50);
    // Five of each ingredient covers the three recipes clicked below: bread and cake need 3 + 1 =
    // 4 of id 0, cake and pie 2 + 1 = 3 of id 8. Popcorn needs 9 of id 1, more than the five added
    // here.
    for (int id : {0, 1, 6, 8, 9}) PlayerPrefSave::ChangeTotalProduct(id, 5);
    World::BuildScope build(*world);
    GameObject::Create(Observer::EventDispatcher::kObjectName)->AddComponent<Observer::EventDispatcher>();
    GameObject::Create("LanguageManager")->AddComponent<LanguageManager>()->Language = load.data.Language;
    GameObject::Create("UIController")->AddComponent<UIController>();
    DataManager* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetTables(load.data);
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    Image* meadow = UiFactory::CreateImage("Meadow", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                           {0.f, 0.f}, glm::vec4(0.49f, 0.74f, 0.36f, 1.f));
    meadow->rectTransform()->Stretch();
    meadow->raycastTarget = false;
    UIMachine* panel = Template(MachinePanelPrefab::kName, &MachinePanelPrefab::Build)
                           .Instantiate(canvas->transform())
                           ->GetComponent<UIMachine>();
    // The order of the recipes fixes the indexes used from here on, in the panel's rows and in
    // listProduce alike: 0 bread, 1 cake, 2 pie, 3 popcorn.
    const nlohmann::json placement = {
        {"name", "Machine_Bakery"},
        {"IdNameMachine", 133},
        {"idProduct", 10},
        {"recipes",
         {{{"idProduct", 10}, {"materials", {{{"id", 0}, {"totalNeed", 3}}}}},
          {{"idProduct", 14},
           {"materials",
            {{{"id", 0}, {"totalNeed", 1}}, {{"id", 8}, {"totalNeed", 2}}, {{"id", 9}, {"totalNeed", 1}}}}},
          {{"idProduct", 19}, {"materials", {{{"id", 6}, {"totalNeed", 2}}, {{"id", 8}, {"totalNeed", 1}}}}},
          {{"idProduct", 11}, {"materials", {{{"id", 1}, {"totalNeed", 9}}}}}}}};
    MachineController* machine = Template(MachinePrefab::kName, &MachinePrefab::Build, placement)
                                     .Instantiate()
                                     ->GetComponent<MachineController>();
    build.Close();
    // The extra 0.1 s is six frames at 1/60 s, so the event is posted clearly after kDeafSeconds
    // and not on its edge.
    RunFor(MachineController::kDeafSeconds + 0.1f);

    EventDispatcherExtension::PostEvent<EventID::OnShowUIMachine>(machine, MessageUIMachine{machine});
    RunFor(0.2f);
    auto row = [&](int i) { return panel->ListProduce[size_t(i)].Get(); };
    // Row 3 is left out so that its recipe stays at none. Invoking onClick runs the listeners
    // directly, with no pointer position involved.
    for (int i : {0, 1, 2}) row(i)->btnProduce->onClick.Invoke();
    RunFor(0.2f);
    // Gems finish the first recipe, so after the wait it is ready to collect, the second is in
    // work and the third still queues.
    row(0)->btnUseGem->onClick.Invoke();
    RunFor(1.5f);
    // Fatal checks, so a wrong state ends the test here instead of showing up later as a puzzling
    // colour.
    ASSERT_EQ(machine->listProduce[0].status, StatusMachine::harvest);
    ASSERT_EQ(machine->listProduce[1].status, StatusMachine::inProduce);
    ASSERT_EQ(machine->listProduce[2].status, StatusMachine::wait);
    ASSERT_EQ(machine->listProduce[3].status, StatusMachine::none);
    Capture("interface-machine-panel.png");

    // Averages two opposite corners to get the centre, then moves up by some pixels. Screen y
    // grows upwards while the buffer starts at the top row, hence the flip: with h = 100, y = 20
    // reads row 79. The point must lie inside the window.
    const auto at = [&](const Component* element, float up = 20.f) {
        const auto corners = dynamic_cast<const RectTransform*>(element->transform())->GetWorldCorners();
        const glm::vec2 screen = glm::vec2(corners[0] + corners[2]) * 0.5f + glm::vec2(0.f, up);
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const uint8_t* p = &pixels[(size_t(h - 1 - int(screen.y)) * size_t(w) + size_t(screen.x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    };
    // Compares without alpha; 0.08 allows about 20 of 255 levels per channel.
    const auto near = [](glm::vec3 a, glm::vec4 b) {
        return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
    };
    EXPECT_TRUE(near(at(row(0)->btnHarvest.Get()), UiStyle::kGreen)) << "the collect button";
    EXPECT_TRUE(near(at(row(3)->btnProduce.Get()), UiStyle::kYellow)) << "the produce button";
    EXPECT_TRUE(near(at(row(2)->btnWait.Get(), 28.f), UiStyle::kGrey)) << "the waiting mark";
    EXPECT_TRUE(row(1)->btnUseGem->gameObject()->activeInHierarchy())
        << "the gem button of the running recipe";
}

}  // namespace
}  // namespace hm
