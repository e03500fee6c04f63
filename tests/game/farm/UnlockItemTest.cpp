#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/CurrencyManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/FieldManager.h"
#include "game/farm/TreeGrowUp.h"
#include "game/farm/UnlockItem.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "tests/game/farm/FieldFixture.h"
#include "tests/support/LogCapture.h"

namespace hm::test {
namespace {

// A plot at (9.3, 0, 5), straight ahead of the farmer of FieldTest, with a lock sign (child 1
// the price, child 2 the level message), a revealed object that waits to pop in and one object
// that follows each state.
class UnlockItemTest : public FieldTest {
protected:
    void MakePlot(const std::string& name, float fullPrice, int level, bool tut = false) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetPosition({9.3f, 0.f, 5.f});
        auto* zone = go->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = {2.f, 2.f, 2.f};
        zone->center = {0.f, 1.f, 0.f};
        sign = GameObject::Create("Lock", go->transform());
        GameObject::Create("Pad", sign->transform());
        priceText = GameObject::Create("Price", sign->transform())->AddComponent<WorldText>();
        message = GameObject::Create("Message", sign->transform())->AddComponent<WorldText>();
        revealed = GameObject::Create("Revealed");
        grow = revealed->AddComponent<TreeGrowUp>();
        grow->isNeedCallFunction = true;
        lockFollow = GameObject::Create("LockFollow");
        unlockFollow = GameObject::Create("UnlockFollow");
        plot = go->AddComponent<UnlockItem>();
        plot->price = fullPrice;
        plot->levelUnlock = level;
        plot->isTut = tut;
        plot->objLock = sign;
        plot->objUnlock = revealed;
        plot->listLockFollow = {Ref<GameObject>(lockFollow)};
        plot->listUnlockFollow = {Ref<GameObject>(unlockFollow)};
        go->SetActive(true);
        Step();
    }
    void ExpectUnlocked(bool unlocked) {
        EXPECT_EQ(PlayerPrefSave::CheckUnlockItem(plot->gameObject()->name), unlocked);
        EXPECT_EQ(plot->collider->enabled(), !unlocked);
        EXPECT_EQ(sign->activeSelf(), !unlocked);
        EXPECT_EQ(revealed->activeSelf(), unlocked);
        EXPECT_EQ(lockFollow->activeSelf(), !unlocked);
        EXPECT_EQ(unlockFollow->activeSelf(), unlocked);
    }

    UnlockItem* plot = nullptr;
    GameObject* sign = nullptr;
    WorldText* priceText = nullptr;
    WorldText* message = nullptr;
    GameObject* revealed = nullptr;
    TreeGrowUp* grow = nullptr;
    GameObject* lockFollow = nullptr;
    GameObject* unlockFollow = nullptr;
};

// Each step takes the coin size of the price left (or of the gold, when that is short), and the
// price left is stored after every step.
TEST_F(UnlockItemTest, PaysInStepsSizedByThePriceOrTheGold) {
    struct Case {
        float price;
        double gold;
        int steps;  // until unlocked, or until the gold ran out
        bool unlocks;
        float left;
    };
    for (const Case c : {Case{1000.f, 5000., 46, true, 0.f}, Case{100.f, 7., 7, false, 93.f},
                         Case{10.f, 10., 10, true, 0.f}}) {
        SCOPED_TRACE(std::to_string(c.price) + " against " + std::to_string(c.gold));
        PlayerPrefSave::SetLevelCurrent(3);
        PlayerPrefSave::SetGold(c.gold);
        MakePlot("Plot" + std::to_string(int(c.price)), c.price, 2);
        int steps = 0;
        while (!PlayerPrefSave::CheckUnlockItem(plot->gameObject()->name) && steps < 200) {
            const double before = PlayerPrefSave::Gold();
            plot->PayStep();
            if (PlayerPrefSave::Gold() == before) break;
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        ExpectUnlocked(c.unlocks);
        EXPECT_FLOAT_EQ(plot->price, c.left);
        EXPECT_FLOAT_EQ(PlayerPrefSave::GetPrice(plot->gameObject()->name, -1.f), c.left);
        EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), c.gold - (c.price - c.left));
        if (!c.unlocks) {
            EXPECT_EQ(priceText->text, "93");
        }
    }
}

// Standing on the plot pays ten steps a second: 1,000 gold takes 4.6 s, the hen house counts for
// its mission, the revealed object pops in, and walking over the plot later takes nothing.
TEST_F(UnlockItemTest, StandingOnThePlotBuysItThenItIsInert) {
    PlayerPrefSave::SetLevelCurrent(3);
    PlayerPrefSave::SetGold(1500.);
    MakeFarmer();
    MakePlot(UnlockItem::kHenHouse, 1000.f, 3);
    WalkTo({9.3f, 0.f, 5.f});
    RunFor(3.f);
    EXPECT_FALSE(PlayerPrefSave::CheckUnlockItem(UnlockItem::kHenHouse));
    EXPECT_EQ(bus->MissionCount(UnlockItem::kMissionHenHouse), 0);
    RunFor(2.f);
    ExpectUnlocked(true);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 500.);
    EXPECT_EQ(bus->MissionCount(UnlockItem::kMissionHenHouse), 1);
    EXPECT_LT(revealed->transform()->localScale().x, 1.f);  // popping in from nothing
    RunFor(TreeGrowUp::kSeconds + 0.2f);
    EXPECT_FLOAT_EQ(revealed->transform()->localScale().x, 1.f);
    WalkTo({9.3f, 0.f, 0.f});
    WalkTo({9.3f, 0.f, 5.f});
    RunFor(1.f);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 500.);
}

// Walking off keeps what was paid; the next visit goes on from there, even after a restart.
TEST_F(UnlockItemTest, AnInterruptedPurchaseKeepsThePricePaid) {
    PlayerPrefSave::SetLevelCurrent(3);
    PlayerPrefSave::SetGold(1000.);
    MakeFarmer();
    MakePlot("Field_2", 100.f, 1);
    WalkTo({9.3f, 0.f, 5.f});
    RunFor(0.55f);
    WalkTo({9.3f, 0.f, 0.f});
    const float left = plot->price;
    EXPECT_LT(left, 100.f);
    EXPECT_GT(left, 0.f);
    RunFor(1.f);
    EXPECT_FLOAT_EQ(plot->price, left);
    Destroy(plot->gameObject());
    Step();
    MakePlot("Field_2", 100.f, 1);
    EXPECT_FLOAT_EQ(plot->price, left);
    EXPECT_EQ(priceText->text, CurrencyManager::Convert(left));
}

// A stored price left above the plot's price or below nothing is reported and
// brought to the nearest end; a purchase half paid is kept as it is.
TEST_F(UnlockItemTest, AStoredPriceOutsideThePlotsPriceIsBroughtIntoRange) {
    struct Case {
        float stored;
        float taken;
        bool reported;
    };
    int n = 0;
    for (const Case c : {Case{5000.f, 300.f, true}, Case{-20.f, 0.f, true}, Case{120.f, 120.f, false}}) {
        SCOPED_TRACE(c.stored);
        const std::string name = "Plot" + std::to_string(n++);
        PlayerPrefSave::SavePrice(name, c.stored);
        test::LogCapture log;
        MakePlot(name, 300.f, 1);
        EXPECT_FLOAT_EQ(plot->price, c.taken);
        EXPECT_FLOAT_EQ(PlayerPrefSave::GetPrice(name, -1.f), c.taken);
        EXPECT_EQ(log.Count("price" + name, "outside 0..300"), c.reported ? 1 : 0);
        EXPECT_FALSE(PlayerPrefSave::CheckUnlockItem(name));
    }
}

// Below its level the sign shows the level, standing on it takes nothing; the level-up shows the
// price. A tutorial plot comes unlocked without payment.
TEST_F(UnlockItemTest, BelowItsLevelThePlotOnlyShowsTheLevel) {
    PlayerPrefSave::SetLevelCurrent(2);
    PlayerPrefSave::SetGold(1000.);
    MakeFarmer();
    MakePlot("Pen_Cow", 300.f, 4);
    EXPECT_FALSE(priceText->gameObject()->activeSelf());
    EXPECT_TRUE(message->gameObject()->activeSelf());
    EXPECT_NE(message->text.find(" 4"), std::string::npos);
    WalkTo({9.3f, 0.f, 5.f});
    RunFor(1.f);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 1000.);
    ExpectUnlocked(false);
    PlayerPrefSave::SetLevelCurrent(4);
    auto* manager = GameObject::Create("FieldManager")->AddComponent<FieldManager>();
    manager->allFields = {Ref<UnlockItem>(plot)};
    Step();
    EXPECT_TRUE(priceText->gameObject()->activeSelf());
    EXPECT_FALSE(message->gameObject()->activeSelf());
    EXPECT_EQ(priceText->text, "300");

    MakePlot("Field_1", 50.f, 1, true);
    ExpectUnlocked(true);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 1000.);
}

// A level-up that names the plot turns the farm camera to it, locked or bought; a name of
// another object leaves the camera where it is.
TEST_F(UnlockItemTest, ItsNameTurnsTheFarmCameraToThePlot) {
    MakeFarmer();
    auto* director = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build)
                         .Instantiate()
                         ->GetComponent<CameraOverview>();
    MakePlot("Plot_Pen", 300.f, 4);
    for (const char* other : {"Plot_Pe", "Plot_Pen2", "Revealed"}) {
        Observer::EventDispatcher::Instance()->PostEvent<EventID::ViewCameraFollowName>(std::string(other));
        EXPECT_FALSE(director->IsTutorialRunning()) << other;
    }
    for (const bool bought : {false, true}) {
        if (bought) PlayerPrefSave::UnlockItem("Plot_Pen");
        plot->CheckUnlock();
        Observer::EventDispatcher::Instance()->PostEvent<EventID::ViewCameraFollowName>(
            std::string("Plot_Pen"));
        EXPECT_TRUE(director->IsTutorialRunning()) << bought;
        RunFor(1.1f);
        EXPECT_NEAR(glm::distance(director->posCameraFollow->position(), plot->transform()->position()), 0.f,
                    1e-4f)
            << bought;
        RunFor(2.f);
        EXPECT_FALSE(director->IsTutorialRunning()) << bought;
    }
}

}  // namespace
}  // namespace hm::test
