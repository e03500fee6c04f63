/*
 * Draws the parts of the game where goods are sold, the order board, the waiting customers and the
 * customer's panel, without starting the whole game. The fixture loads the real game data, sets
 * the player's progress and creates the few controllers these parts look up. Each test builds its
 * scene inside a build scope, closes it, changes the stock, runs some frames and captures a
 * picture. It then checks both the state of the objects and the colours at points worked out from
 * their layout, which means that Capture must come before the samples.
 */
#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/CustomerController.h"
#include "game/prefabs/CustomerPrefab.h"
#include "game/prefabs/ui/CustomerPanelPrefab.h"
#include "game/prefabs/ui/OrderBoardPrefab.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/LanguageManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemOder.h"
#include "game/ui/UICustomer.h"
#include "game/ui/UIOder.h"

namespace hm {
namespace {

using Observer::EventDispatcherExtension;

class CommerceRenderTest : public test::OffscreenRenderTest {
protected:
    // The dispatcher, the language table, the UI controller and the data tables are all in place
    // before a test builds its objects, so these find them when they start.
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        RenderSettings::Get() = RenderSettings{};
        load = LoadGameData(HM_CONTENT_DIR);
        ASSERT_TRUE(load.ok());
        PlayerPrefSave::SetIdMissionCurrent(9);
        PlayerPrefSave::SetLevelCurrent(5);
        GameObject::Create(Observer::EventDispatcher::kObjectName)->AddComponent<Observer::EventDispatcher>();
        GameObject::Create("LanguageManager")->AddComponent<LanguageManager>()->Language = load.data.Language;
        ui = GameObject::Create("UIController")->AddComponent<UIController>();
        data = GameObject::Create("DataManager")->AddComponent<DataManager>();
        data->SetTables(load.data);
    }

    // Takes a screen position with y growing upwards and reads the row counted from the top.
    // Positions outside the picture are clamped to the nearest edge pixel.
    glm::vec3 Pixel(glm::vec2 screen) const {
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const int x = glm::clamp(int(screen.x), 0, w - 1), row = glm::clamp(h - 1 - int(screen.y), 0, h - 1);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
    // The middle of a UI element is the mean of two opposite corners. shift is added in screen
    // units; the tests use it to step off a label in the middle of a button and onto its plain
    // colour. The element has to sit on a RectTransform.
    glm::vec3 Centre(const Component* element, glm::vec2 shift = glm::vec2(0.f)) const {
        const auto corners = dynamic_cast<const RectTransform*>(element->transform())->GetWorldCorners();
        return Pixel(glm::vec2(corners[0] + corners[2]) * 0.5f + shift);
    }
    // Every channel has to be closer than the tolerance; alpha is left out.
    static bool Near(glm::vec3 a, glm::vec4 b, float tolerance = 0.08f) {
        return glm::all(glm::lessThan(glm::abs(a - glm::vec3(b)), glm::vec3(tolerance)));
    }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    // Kept for the whole test, as the order board test reads the expected number of orders from
    // it.
    GameDataLoad load;
    UIController* ui = nullptr;
    DataManager* data = nullptr;
};

// The board at level 5 over a meadow: the first order (six eggs and a bread) covered by the stock
// and just delivered, so its card counts down to the next order; the other cards wait for goods.
// Written as interface-order-board.png.
TEST_F(CommerceRenderTest, TheOrderBoardWithADeliveredOrderCountingDown) {
    // Eight eggs cover the six the first order asks for, and the one bread covers the other line,
    // so card 0 can be delivered at once.
    PlayerPrefSave::ChangeTotalProduct(UIOder::kFirstOderEgg, 8);
    PlayerPrefSave::ChangeTotalProduct(UIOder::kFirstOderExtra, 1);
    World::BuildScope build(*world);
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    Image* meadow = UiFactory::CreateImage("Meadow", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                           {0.f, 0.f}, glm::vec4(0.49f, 0.74f, 0.36f, 1.f));
    // Created with no size of its own, the image gets it by being stretched over its parent, the
    // canvas.
    meadow->rectTransform()->Stretch();
    meadow->raycastTarget = false;
    AddOrderBoard(canvas->transform(), nullptr, ui);
    // AddOrderBoard returns nothing that is used here; the board is picked up from the UI
    // controller it was given.
    UIOder* board = ui->UIOder.Get();
    ASSERT_NE(board, nullptr);
    // A fixed seed makes the board draw the same orders on every run. It is set before the build
    // scope closes and the first frames run.
    board->Seed(11);
    build.Close();
    RunFor(0.2f);

    board->ShowOderOnUI();
    RunFor(0.7f);
    // The table has one row per level, counted from 0, so level 5 from SetUp is row 4. Cards
    // beyond this number of orders must be hidden.
    const int orders = load.data.dataOders[4].CountOder;
    ASSERT_EQ(int(board->oders.size()), orders);
    auto card = [&](int k) { return board->listItemOder[size_t(k)].Get(); };
    for (int k = 0; k < OrderBoardPrefab::kCards; ++k)
        EXPECT_EQ(card(k)->gameObject()->activeSelf(), k < orders) << "card " << k;
    ASSERT_TRUE(card(0)->CheckCompleteOder());
    // Remembered before the claim, so that the check after it proves the order was paid for and
    // not just taken off the board.
    const float gold = PlayerPrefSave::Gold();
    card(0)->btnClaim->onClick.Invoke();
    RunFor(1.2f);
    EXPECT_GT(PlayerPrefSave::Gold(), gold);
    ASSERT_TRUE(card(0)->objNextOder->activeSelf());
    Capture("interface-order-board.png");

    // Card 1 is the control: its button shows green at this spot. The same spot on card 0 must
    // then not be green, which shows that the countdown covers the button and that the sample
    // point is right.
    EXPECT_TRUE(Near(Centre(card(1)->btnClaim.Get(), {60.f, 0.f}), UiStyle::kGreen)) << "a deliver button";
    EXPECT_TRUE(Near(Centre(card(0)), UiStyle::kCream, 0.1f)) << "the countdown over the delivered card";
    EXPECT_FALSE(Near(Centre(card(0)->btnClaim.Get(), {60.f, 0.f}), UiStyle::kGreen))
        << "the delivered card's button is under its countdown";
}

// Three villagers waiting at their spots with their bubbles, one of them with the goods in stock
// (the tick), written as customer-queue.png.
TEST_F(CommerceRenderTest, ACustomerQueueWithTheirBubbles) {
    World::BuildScope build(*world);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50.f, 35.f, 0.f});
    GameObject::Create("Meadow")->AddComponent<MeshRenderer>(
        MeshBuilder().SetColor({0.55f, 0.78f, 0.36f, 1.f}).Plane({40.f, 40.f}).Build(), nullptr);
    GameObject* eye = GameObject::Create("Main Camera");
    Camera* camera = eye->AddComponent<Camera>();
    eye->transform()->SetPosition({0.f, 4.8f, -8.f});
    eye->transform()->LookAt({0.f, 1.3f, 0.f});
    // The customers' home lies 30 units behind the scene, out of the way of the three spots.
    GameObject* home = GameObject::Create("Road");
    home->transform()->SetPosition({0.f, 0.f, 30.f});
    std::vector<CustomerController*> customers;
    for (int k = 0; k < 3; ++k) {
        GameObject* spot = GameObject::Create("Spot" + std::to_string(k));
        // The spots stand at x -2.2, 0 and 2.2.
        spot->transform()->SetPosition({-2.2f + 2.2f * float(k), 0.f, 0.f});
        GameObject* body = Template(CustomerPrefab::kName, &CustomerPrefab::Build).Instantiate(nullptr);
        // Each customer is put on their own spot before InitCustomer, so they have no way to walk
        // and are waiting after 0.3 seconds, as the loop below requires.
        body->transform()->SetPosition(spot->transform()->position());
        body->transform()->SetEulerAngles({0.f, 180.f, 0.f});
        auto* customer = body->GetComponent<CustomerController>();
        // Seeds 5, 6 and 7: the customers differ from each other but are the same on every run.
        customer->SeedRandom(uint32_t(5 + k));
        customers.push_back(customer);
        customer->InitCustomer(home->transform(), spot->transform(), k);
    }
    build.Close();
    RunFor(0.3f);
    for (const CustomerController* c : customers)
        ASSERT_EQ(c->currentStatusCustomer, StatusCustomer::WaitOder);

    // The first one's goods come in while they wait: their bubble turns to the tick.
    const ItemOderNeed& wanted = customers[0]->oder.ProductNeed.at(0);
    PlayerPrefSave::ChangeTotalProduct(wanted.idProduct, wanted.countNeed);
    // Posted after the stock has changed, so that whoever listens reads the new count.
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(nullptr);
    RunFor(0.3f);
    Capture("customer-queue.png");

    EXPECT_TRUE(customers[0]->objNotiComplete->activeSelf());
    // Only the first customer's request was stocked by the test; the other two have to go on
    // showing what they want.
    for (int k : {1, 2}) EXPECT_TRUE(customers[size_t(k)]->objListMaterial->activeSelf()) << k;
    for (const CustomerController* c : customers) {
        // The bubble's white card over each head: under the icon and count, or beside the tick.
        const glm::vec3 at = c->transform()->position() + glm::vec3(0.f, CustomerPrefab::kBubbleHeight, 0.f);
        const glm::vec3 screen = camera->WorldToScreenPoint(at);
        // The two bubbles leave white free in different places, so the sample moves 40 pixels left
        // of the tick, or 32 pixels down from the icon, since screen y grows upwards.
        const bool tick = c->objNotiComplete->activeSelf();
        const glm::vec3 bubble =
            Pixel(glm::vec2(screen) + (tick ? glm::vec2(-40.f, 0.f) : glm::vec2(0.f, -32.f)));
        // The darkest channel is tested: if even that is above 0.85, the pixel is close to white.
        EXPECT_GT(glm::min(bubble.r, glm::min(bubble.g, bubble.b)), 0.85f) << c->gameObject()->name;
        // The clothes: one of the customers' colours, not the grass.
        const glm::vec3 shirt = Pixel(
            glm::vec2(camera->WorldToScreenPoint(c->transform()->position() + glm::vec3(0.f, 0.95f, 0.f))));
        // The meadow's colour has red 0.55 and green 0.78, so a pixel led by green with red
        // between 0.45 and 0.62 would be grass seen where the body should be. A darker green shirt
        // still passes.
        EXPECT_FALSE(shirt.g > shirt.r && shirt.g > shirt.b && shirt.r > 0.45f && shirt.r < 0.62f)
            << "shirt of " << c->gameObject()->name;
    }
}

// The panel of a customer asking for produce the farm has: their name, the request in green and
// the sell and refuse buttons, written as interface-customer-panel.png.
TEST_F(CommerceRenderTest, TheCustomerPanelOffersToSell) {
    World::BuildScope build(*world);
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    Image* meadow = UiFactory::CreateImage("Meadow", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                           {0.f, 0.f}, glm::vec4(0.49f, 0.74f, 0.36f, 1.f));
    meadow->rectTransform()->Stretch();
    UICustomer* panel = Template(CustomerPanelPrefab::kName, &CustomerPanelPrefab::Build)
                            .Instantiate(canvas->transform())
                            ->GetComponent<UICustomer>();
    GameObject* spot = GameObject::Create("Spot");
    auto* customer = Template(CustomerPrefab::kName, &CustomerPrefab::Build)
                         .Instantiate(nullptr)
                         ->GetComponent<CustomerController>();
    customer->SeedRandom(4);
    build.Close();
    RunFor(0.1f);
    // Home and spot are the same point, so the customer has nowhere to walk before the panel
    // opens.
    customer->InitCustomer(spot->transform(), spot->transform(), 1);
    const ItemOderNeed wanted = customer->oder.ProductNeed.at(0);
    // One more than asked for, and added before the panel opens: for a request of 3 the stock
    // grows by 4, so the sale can be offered.
    PlayerPrefSave::ChangeTotalProduct(wanted.idProduct, wanted.countNeed + 1);
    panel->OnShowUICustomer(customer);
    RunFor(0.7f);
    ASSERT_TRUE(panel->popup->IsShown());
    Capture("interface-customer-panel.png");
    EXPECT_TRUE(Near(Centre(panel->btnSell.Get(), {60.f, 0.f}), UiStyle::kGreen)) << "sell";
    EXPECT_TRUE(Near(Centre(panel->btnRefuse.Get(), {60.f, 0.f}), UiStyle::kRed)) << "refuse";
    // The label has to be the button's first child. It is compared with the language table and not
    // with a fixed word, so a change of wording in the data doesn't break the test.
    EXPECT_EQ(panel->btnSell->transform()->GetChild(0)->GetComponent<Text>()->text,
              LanguageManager::instance->GetValueLanguage(UICustomer::kTextSell));
}

}  // namespace
}  // namespace hm
