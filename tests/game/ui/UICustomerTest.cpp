#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/CircleArea.h"
#include "game/farm/CustomerController.h"
#include "game/farm/CustomerManager.h"
#include "game/prefabs/CustomerPrefab.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/prefabs/ui/CustomerPanelPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UICustomer.h"
#include "tests/game/farm/PenFixture.h"

namespace hm::test {
namespace {

// The farm's customers as the scene builds them (the manager prefab with five spots along
// z = -15 and the customer template) and the customer panel; the tutorial customer of mission 7
// waits on the fifth spot, at (10, 0, -15), for two eggs.
class UICustomerTest : public PenTest {
protected:
    UICustomerTest() {
        SCR_Pool::Flush();
        std::vector<ItemProduct>& products = DataManager::instance->dataProduct.listProduct;
        products.resize(9);
        products[8].price = 12.f;
        products[8].exp = 3.f;
        products[8].icon = "1F95A";
        DataManager::instance->listnameCustomer = {CustomerName{"Ada", "Ada"}};
        SetMission(7);
        PlayerPrefSave::SetLevelCurrent(4);
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        panel = Template(CustomerPanelPrefab::kName, &CustomerPanelPrefab::Build)
                    .Instantiate(canvas->transform())
                    ->GetComponent<UICustomer>();
        const nlohmann::json spots = {{-10, -15}, {-5, -15}, {0, -15}, {5, -15}, {10, -15}};
        manager = Template(CustomerPrefab::kManager, &CustomerPrefab::BuildManager,
                           {{"name", "Customers"}, {"spots", spots}, {"spawns", {{-25, -25}, {25, -25}}}})
                      .Instantiate(nullptr)
                      ->GetComponent<CustomerManager>();
        manager->SeedRandom(3);
        BuildNavMesh();
        RunFor(3.f);
        customer = manager->ListPosWait[4].customerWait.Get();
    }
    ~UICustomerTest() override { SCR_Pool::Flush(); }

    std::string SellLabel() const {
        return panel->btnSell->transform()->GetChild(0)->GetComponent<Text>()->text;
    }
    std::string Line() const { return panel->listProduct[0]->GetChild(1)->GetComponent<Text>()->text; }
    bool Open() const { return panel->popup->IsShown(); }
    void Visit() {
        WalkTo({10.f, 0.f, -8.f});
        WalkTo({10.f, 0.f, -14.6f});
        RunFor(0.6f);
    }

    UICustomer* panel = nullptr;
    CustomerManager* manager = nullptr;
    CustomerController* customer = nullptr;
};

// Short of eggs the panel says so and selling only ends the time limit; the eggs come, the next
// visit sells: stock down, gold up, the mission counted, the customer off home.
TEST_F(UICustomerTest, WalkingIntoTheCustomerOpensThePanelThatSellsWhenTheStockCovers) {
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(customer->currentStatusCustomer, StatusCustomer::WaitOder);
    EXPECT_FALSE(Open());
    Visit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(panel->customer.Get(), customer);
    EXPECT_EQ(panel->txtName->text, "Ada:");
    EXPECT_EQ(Line(), "0/2");
    EXPECT_EQ(panel->listProduct[0]->GetChild(1)->GetComponent<Text>()->color, panel->colorNotEnough);
    EXPECT_EQ(SellLabel(), "Not enough");
    EXPECT_EQ(panel->txtCoin->text, "36");

    panel->btnSell->onClick.Invoke();
    RunFor(0.6f);
    EXPECT_FALSE(Open());
    EXPECT_EQ(customer->currentStatusCustomer, StatusCustomer::WaitOder);
    EXPECT_FALSE(customer->PatienceRunning());
    EXPECT_EQ(customer->objListMaterial->transform()->localScale(), glm::vec3(1.f)) << "the bubble is back";

    PlayerPrefSave::ChangeTotalProduct(8, 3);
    WalkTo({10.f, 0.f, -8.f});
    const double gold = PlayerPrefSave::Gold();
    bus->Clear();
    Visit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(SellLabel(), "Sell");
    EXPECT_EQ(Line(), "3/2");
    panel->btnSell->onClick.Invoke();
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(8), 1);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold() - gold, 36.);
    EXPECT_EQ(bus->MissionCount(CustomerController::kMissionPaid), 1);
    EXPECT_EQ(customer->currentStatusCustomer, StatusCustomer::GoHome);
    RunFor(0.6f);
    EXPECT_FALSE(Open());
}

// The ring under the customer is clear until the farmer steps up, fades in over half a second,
// and fades out again once the farmer has walked away.
TEST_F(UICustomerTest, TheRingUnderTheCustomerFadesInWithTheFarmerThereAndOutAfter) {
    ASSERT_NE(customer, nullptr);
    const CircleArea* ring = customer->GetComponent<CircleArea>();
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->objCircle.Get(), nullptr);
    EXPECT_FLOAT_EQ(ring->alpha(), 0.f);
    WalkTo({10.f, 0.f, -8.f});
    EXPECT_FLOAT_EQ(ring->alpha(), 0.f) << "the farmer is still far off";
    WalkTo({10.f, 0.f, -13.f});
    EXPECT_FLOAT_EQ(ring->alpha(), 0.f) << "just short of the customer's zone";
    // Step in slowly, a frame at a time, to catch the fade's first frames.
    float first = 0.f;
    for (int frame = 0; frame < 120 && first <= 0.f; ++frame) {
        body->Move({0.f, 0.f, -0.02f});
        Step();
        first = ring->alpha();
    }
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 0.2f) << "a fade, not a jump";
    WalkTo({10.f, 0.f, -14.6f});
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(ring->alpha(), 1.f);
    EXPECT_EQ(ring->objCircle->material->color.a, ring->alpha()) << "the ring draws what fades";

    for (Button* b : panel->gameObject()->GetComponentsInChildren<Button>())
        if (b->gameObject()->name == "BtnClose") b->onClick.Invoke();
    RunFor(0.6f);
    WalkTo({10.f, 0.f, -8.f});
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(ring->alpha(), 0.f);
}

// Refusing sends the customer home; the cross (and the back key) only closes the panel, and the
// customer waits on with the time limit still running.
// The camera looks at the customer while the panel is open and goes back to the farmer after.
TEST_F(UICustomerTest, RefusingSendsTheCustomerHomeAndTheCrossLeavesThemWaiting) {
    ASSERT_NE(customer, nullptr);
    auto* director = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build)
                         .Instantiate()
                         ->GetComponent<CameraOverview>();
    const CameraRig* rig = director->transform()->Find("Main Camera")->GetComponent<CameraRig>();
    struct Case {
        const char* button;
        StatusCustomer after;
        bool patience;
    };
    for (const Case c : {Case{"BtnClose", StatusCustomer::WaitOder, true},
                         Case{"BtnRefuse", StatusCustomer::GoHome, false}}) {
        WalkTo({10.f, 0.f, -8.f});
        Visit();
        ASSERT_TRUE(Open()) << c.button;
        EXPECT_EQ(rig->liveCamera(), director->virtualCameraCustomer.Get()) << c.button;
        EXPECT_NEAR(glm::distance(director->posCameraFollow->position(), customer->transform()->position()),
                    0.f, 0.5f)
            << c.button;
        Button* button = nullptr;
        for (Button* b : panel->gameObject()->GetComponentsInChildren<Button>())
            if (b->gameObject()->name == c.button) button = b;
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
        RunFor(0.6f);
        EXPECT_FALSE(Open()) << c.button;
        EXPECT_EQ(rig->liveCamera(), director->mainCam.Get()) << c.button;
        EXPECT_EQ(customer->currentStatusCustomer, c.after) << c.button;
        EXPECT_EQ(customer->PatienceRunning(), c.patience) << c.button;
    }
    EXPECT_EQ(panel->popup->backButton->gameObject()->name, "BtnClose");
}

}  // namespace
}  // namespace hm::test
