/*
 * Checks the customers who come to the farm to buy: how they arrive, take a waiting spot, ask for
 * goods, and leave served, refused or out of patience. The fixture builds a manager with spots and
 * spawn points by hand and gives it a small customer made in code. The tests steer through level,
 * mission, stock and time, and reach a customer through the spot it holds. Prices are round and
 * ordinary demand is limited to one product, so orders and payments can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/CustomerController.h"
#include "game/farm/CustomerManager.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "tests/game/farm/PenFixture.h"

namespace hm::test {
namespace {

using Observer::EventDispatcherExtension;

// A customer as the farm builds one: an agent, the controller and a bubble of one line slot.
GameObject* BuildCustomer(const Template&, Transform* parent) {
    GameObject* body = GameObject::Create("customer", parent);
    body->AddComponent<NavMeshAgent>();
    auto* customer = body->AddComponent<CustomerController>();
    // A fixed seed keeps the customer's random choices the same in each run.
    customer->SeedRandom(7);
    GameObject* sign = GameObject::Create("complete", body->transform());
    GameObject* list = GameObject::Create("list", body->transform());
    GameObject::Create("line0", list->transform());
    // The controller shows one of these two at a time: the sign when the stock covers the request,
    // the list while it does not.
    customer->objNotiComplete = sign;
    customer->objListMaterial = list;
    return body;
}

class CustomerTest : public PenTest {
protected:
    CustomerTest() {
        DataManager* data = DataManager::instance.Get();
        std::vector<ItemProduct>& products = data->dataProduct.listProduct;
        // Nine entries, because the tutorial customer asks for product 8, the last index.
        products.resize(9);
        for (size_t i = 0; i < products.size(); ++i) {
            products[i].price = 10.f;
            products[i].exp = 4.f;
            products[i].timeProduce = 60.f;
            products[i].Quantity = 1;
            products[i].levelUnlock = 1;
            products[i].percent = i == 3 ? 1.f : 0.f;  // only product 3 is ever asked for
        }
        // Product 8 gets values of its own, so the tutorial's payment cannot be mistaken for one
        // worked out from another product.
        products[8].price = 12.f;
        products[8].exp = 3.f;
        data->listnameCustomer = {CustomerName{"Ada", "Ada"}};
        BuildNavMesh();
        // The pool is shared between tests, so it is emptied before and after each one; a customer
        // left in it could otherwise turn up in the next test.
        SCR_Pool::Flush();
    }
    ~CustomerTest() override { SCR_Pool::Flush(); }

    // Spots along x = -10 … 10 at z = -15, spawn points at the far corners of the ground.
    CustomerManager* MakeManager(int spots) {
        GameObject* object = GameObject::Create("CustomerManager");
        auto* m = object->AddComponent<CustomerManager>();
        m->SeedRandom(3);
        m->prefCustomer = Template("TestCustomer", BuildCustomer);
        for (int i = 0; i < spots; ++i) {
            GameObject* spot = GameObject::Create("spot" + std::to_string(i));
            // The fifth spot, which the tutorial uses, has index 4 and stands at x = -10 + 5 * 4 =
            // 10.
            spot->transform()->SetPosition({-10.f + 5.f * float(i), 0.f, -15.f});
            m->ListPosWait.push_back(PosWait{spot->transform(), nullptr});
        }
        for (float x : {-25.f, 25.f}) {
            GameObject* spawn = GameObject::Create("spawn");
            spawn->transform()->SetPosition({x, 0.f, -25.f});
            m->posSpawn.push_back(spawn->transform());
        }
        return m;
    }

    // Goes through the spots and not through the live customers, so empty spots add nothing and
    // the result keeps the order of ListPosWait.
    std::vector<CustomerController*> Waiting(const CustomerManager& m) {
        std::vector<CustomerController*> out;
        for (const PosWait& spot : m.ListPosWait)
            if (CustomerController* c = spot.customerWait.Get()) out.push_back(c);
        return out;
    }
};

TEST_F(CustomerTest, ComeFromLevelFourCyclingNamesAndFactorsUntilTheSpotsAreFull) {
    SetMission(9);
    PlayerPrefSave::SetLevelCurrent(3);
    CustomerManager* m = MakeManager(3);
    // Longer than the 14 s a pass can take, so the farm stays empty because of the level and not
    // for lack of time.
    RunFor(30.f);
    EXPECT_EQ(m->LiveCustomers(), 0);

    PlayerPrefSave::SetLevelCurrent(4);
    RunFor(15.f);  // the next pass comes within 14 s
    ASSERT_EQ(m->LiveCustomers(), 1);
    RunFor(60.f);
    const std::vector<CustomerController*> waiting = Waiting(*m);
    ASSERT_EQ(waiting.size(), 3u);  // the three spots are taken, no fourth comes
    EXPECT_EQ(m->LiveCustomers(), 3);
    // A set, because the order in which the customers take the spots does not matter here.
    std::set<std::pair<std::string, float>> kinds;
    for (CustomerController* c : waiting) {
        kinds.insert({c->gameObject()->name, c->tempX});
        EXPECT_EQ(c->currentStatusCustomer, StatusCustomer::WaitOder) << c->gameObject()->name;
        ASSERT_EQ(c->oder.ProductNeed.size(), 1u);
        // Quantity 1 every 60 s over 30, 60 or 120 s, times d in [0.5, 1].
        const ItemOderNeed& line = c->oder.ProductNeed[0];
        EXPECT_EQ(line.idProduct, 3);
        EXPECT_GE(line.countNeed, 1);
        // Adding 0.999 before the cut to int rounds up: 30 s gives int(0.5 + 0.999) = 1, and 120 s
        // gives int(2.999) = 2.
        EXPECT_LE(line.countNeed, int(c->tempX / 60.f + 0.999f));
        // Goods sell at one and a half times their price, so two units at 10 bring 30.
        EXPECT_FLOAT_EQ(c->oder.gold, 10.f * float(line.countNeed) * 1.5f);
        EXPECT_EQ(c->TimeWait, 180.f);
    }
    EXPECT_EQ(kinds, (std::set<std::pair<std::string, float>>{
                         {"customer0", 30.f}, {"customer1", 60.f}, {"customer2", 120.f}}));

    // One refused: it walks back to the road, frees its spot, and the next comes as customer0.
    CustomerController* leaving = waiting[0];
    leaving->Refuse();
    leaving->Refuse();  // pressed twice: still one customer leaving
    EXPECT_EQ(leaving->currentStatusCustomer, StatusCustomer::GoHome);
    // Back at level 3 no one new arrives, so the freed spot stays empty and the counts below can
    // settle at 2.
    PlayerPrefSave::SetLevelCurrent(3);
    RunFor(30.f);
    // The customer is switched off and not destroyed, which is why the pointer can still be read
    // here.
    EXPECT_FALSE(leaving->gameObject()->activeSelf());
    EXPECT_EQ(m->LiveCustomers(), 2);
    EXPECT_EQ(Waiting(*m).size(), 2u);
    PlayerPrefSave::SetLevelCurrent(4);
    RunFor(40.f);
    EXPECT_EQ(m->LiveCustomers(), 3);
    // After customer2 with 120 the cycle starts over, so the fourth arrival is customer0 with 30
    // again.
    bool cycled = false;
    for (CustomerController* c : Waiting(*m))
        if (c->gameObject()->name == "customer0" && c->tempX == 30.f &&
            c->currentStatusCustomer == StatusCustomer::WaitOder)
            cycled = true;
    EXPECT_TRUE(cycled);
}

TEST_F(CustomerTest, TutorialCustomerOnTheFifthSpotIsServedByStockArrivingLater) {
    SetMission(7);
    PlayerPrefSave::SetLevelCurrent(4);
    CustomerManager* m = MakeManager(6);
    RunFor(2.5f);
    ASSERT_EQ(m->LiveCustomers(), 1);
    // The tutorial customer takes index 4 although the spots before it are free.
    CustomerController* c = m->ListPosWait[4].customerWait.Get();
    ASSERT_NE(c, nullptr);
    RunFor(0.5f);
    ASSERT_EQ(c->currentStatusCustomer, StatusCustomer::WaitOder);
    ASSERT_EQ(c->oder.ProductNeed.size(), 1u);
    EXPECT_EQ(c->oder.ProductNeed[0].idProduct, 8);
    EXPECT_EQ(c->oder.ProductNeed[0].countNeed, 2);
    // Two units at 12 times 1.5 make 36. The experience is the product's own 3 and is not
    // multiplied by the count.
    EXPECT_FLOAT_EQ(c->oder.gold, 36.f);
    EXPECT_FLOAT_EQ(c->oder.exp, 3.f);
    EXPECT_EQ(PlayerPrefSave::FirstOderCustomer(), 1);
    EXPECT_TRUE(c->objListMaterial->activeSelf());
    EXPECT_FALSE(c->objNotiComplete->activeSelf());
    RunFor(10.f);
    EXPECT_EQ(m->LiveCustomers(), 1);  // one at a time in the tutorial

    // Selling short changes nothing and lifts the time limit.
    c->SellProduct();
    EXPECT_EQ(c->currentStatusCustomer, StatusCustomer::WaitOder);
    EXPECT_FALSE(c->PatienceRunning());

    PlayerPrefSave::ChangeTotalProduct(8, 2);
    // The customer compares its order with the stock again on this event, so the test posts it
    // after changing the stock.
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(nullptr);
    EXPECT_TRUE(c->objNotiComplete->activeSelf());
    EXPECT_FALSE(c->objListMaterial->activeSelf());

    // Only the difference is checked, so the balance the test starts with does not matter.
    const double gold = PlayerPrefSave::Gold();
    bus->Clear();
    c->SellProduct();
    c->SellProduct();  // a second press pays nothing twice
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(8), 0);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold() - gold, 36.);
    EXPECT_EQ(bus->MissionCount(CustomerController::kMissionPaid), 1);
    ASSERT_EQ(bus->exps.size(), 1u);
    EXPECT_FLOAT_EQ(bus->exps[0], 3.f);
    EXPECT_EQ(c->currentStatusCustomer, StatusCustomer::GoHome);
    // Set before time runs on; otherwise the freed spot could draw another customer and the live
    // count would not reach 0.
    PlayerPrefSave::SetLevelCurrent(3);  // no one comes after it
    RunFor(30.f);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(m->ListPosWait[4].customerWait.Get(), nullptr);
    EXPECT_EQ(m->LiveCustomers(), 0);
}

TEST_F(CustomerTest, PatienceRunsOutEvenWhenTheStockCoversTheRequest) {
    SetMission(7);
    PlayerPrefSave::SetLevelCurrent(4);
    // More than the two units asked for, so only the patience can end this visit; nobody presses
    // the sale.
    PlayerPrefSave::ChangeTotalProduct(8, 5);
    CustomerManager* m = MakeManager(5);
    RunFor(3.f);
    CustomerController* c = m->ListPosWait[4].customerWait.Get();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->currentStatusCustomer, StatusCustomer::WaitOder);
    EXPECT_TRUE(c->completeOder);
    // The two checks pin down the limit. The customer is still there at 3 + 179 = 182 s and gone
    // at 183 s, so with 180 s of patience the wait began between the second and third second.
    RunFor(179.f);
    EXPECT_EQ(c->currentStatusCustomer, StatusCustomer::WaitOder);
    RunFor(1.f);
    EXPECT_EQ(c->currentStatusCustomer, StatusCustomer::GoHome);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(8), 5);
    EXPECT_EQ(bus->MissionCount(CustomerController::kMissionPaid), 0);
}

// A level-up naming the waiting customer turns the farm camera to it; another customer's name
// does not.
TEST_F(CustomerTest, ItsNameTurnsTheFarmCameraToTheCustomer) {
    SetMission(7);
    PlayerPrefSave::SetLevelCurrent(4);
    auto* director = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build)
                         .Instantiate()
                         ->GetComponent<CameraOverview>();
    CustomerManager* m = MakeManager(5);
    RunFor(3.f);
    CustomerController* c = m->ListPosWait[4].customerWait.Get();
    ASSERT_NE(c, nullptr);
    // The match is made by name, so the name is checked first; without it the two events below
    // would prove nothing.
    ASSERT_EQ(c->gameObject()->name, "customer0");
    EventDispatcherExtension::PostEvent<EventID::ViewCameraFollowName>(c, std::string("customer1"));
    EXPECT_FALSE(director->IsTutorialRunning());
    EventDispatcherExtension::PostEvent<EventID::ViewCameraFollowName>(c, std::string("customer0"));
    EXPECT_TRUE(director->IsTutorialRunning());
    // Gives the camera time to finish its move, after which its follow point lies on the customer.
    RunFor(1.1f);
    EXPECT_NEAR(glm::distance(director->posCameraFollow->position(), c->transform()->position()), 0.f, 1e-3f);
}

// With four spots index 4 does not exist, so the manager has to check the size of the list, and it
// must not fall back to one of the free spots.
TEST_F(CustomerTest, TooFewSpotsSeatNoTutorialCustomer) {
    SetMission(7);
    PlayerPrefSave::SetLevelCurrent(4);
    CustomerManager* m = MakeManager(4);
    RunFor(5.f);
    EXPECT_EQ(m->LiveCustomers(), 0);
}

}  // namespace
}  // namespace hm::test
