#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemOder.h"
#include "game/ui/OderHouse.h"
#include "game/ui/UIOder.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm::test {
namespace {

using Observer::EventDispatcherExtension;

// Eleven products, product k priced k + 1 gold, unlocked at level 1 except 9 and 10 (level 5),
// each making Quantity 2 in 10 s; orders scale by 3 at every position, 4 experience.
class OderBoardTest : public FarmTest {
protected:
    static constexpr int kCards = 5;
    static constexpr int kSlots = 4;

    OderBoardTest() {
        DataManager* data = DataManager::instance.Get();
        data->dataProduct.listProduct.clear();
        for (int k = 0; k < 11; ++k) {
            ItemProduct p;
            p.name = "P" + std::to_string(k);
            p.price = float(k + 1);
            p.levelUnlock = k >= 9 ? 5 : 1;
            p.percent = 10.f;
            p.timeProduce = 10.f;
            p.Quantity = 2;
            data->dataProduct.listProduct.push_back(p);
        }
        data->dataOders = {{{100, 100}, 2}, {{100, 100}, 2}, {{100, 0, 0}, 3}, {{100, 100, 100}, 4}};
        data->dataOders2.assign(kCards, DataOder2{3, 4.f});
        data->FirstOder.ProductNeed = {{8, 0, 6}, {10, 0, 1}};
        PlayerPrefSave::SetLevelCurrent(1);
    }

    // The board with its cards as the interface builds them: per card the line slots (icon,
    // text), gold and experience texts, and the countdown overlay (its child 1 the text).
    UIOder* MakeBoard(bool firstDelivered) {
        PlayerPrefSave::SetFirstOder(firstDelivered ? 1 : 0);
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        RectTransform* root =
            UiFactory::CreateElement("UIOder", canvas->transform(), {0.5f, 0.5f}, {900, 900});
        board = root->gameObject()->AddComponent<UIOder>();
        board->Seed(7);
        for (int c = 0; c < kCards; ++c) {
            RectTransform* card = UiFactory::CreateElement("Card", root, {0.5f, 0.5f}, {160, 400});
            auto* item = card->gameObject()->AddComponent<ItemOder>();
            for (int s = 0; s < kSlots; ++s) {
                RectTransform* slot = UiFactory::CreateElement("Slot", card, {0.5f, 0.5f}, {150, 60});
                UiFactory::CreateImage("Icon", slot, {0.f, 0.5f}, {50, 50});
                UiFactory::CreateText("Count", slot, {1.f, 0.5f}, {90, 50}, "", 24.f, glm::vec4(1.f),
                                      glm::vec2(0.f));
                item->listItemProducts.push_back(slot);
            }
            item->txtGold = UiFactory::CreateText("Gold", card, {0.5f, 0.f}, {150, 40}, "", 24.f,
                                                  glm::vec4(1.f), glm::vec2(0.f));
            item->txtExp = UiFactory::CreateText("Exp", card, {0.5f, 0.f}, {150, 40}, "", 24.f,
                                                 glm::vec4(1.f), glm::vec2(0.f));
            RectTransform* overlay = UiFactory::CreateElement("Next", card, {0.5f, 0.5f}, {160, 400});
            UiFactory::CreateImage("Shade", overlay, {0.5f, 0.5f}, {160, 400});
            UiFactory::CreateText("Time", overlay, {0.5f, 0.5f}, {160, 60}, "", 24.f, glm::vec4(1.f),
                                  glm::vec2(0.f));
            overlay->gameObject()->SetActive(false);
            item->objNextOder = overlay->gameObject();
            board->listItemOder.push_back(item);
        }
        Step();
        return board;
    }
    ItemOder* Card(int k) const { return board->listItemOder[size_t(k)].Get(); }
    std::string Overlay(int k) const {
        return Card(k)
            ->objNextOder->transform()
            ->GetChild(ItemOder::kNextOderText)
            ->GetComponent<Text>()
            ->text;
    }
    void Stock(const Oder& oder) {
        for (const ItemOderNeed& line : oder.ProductNeed)
            PlayerPrefSave::ChangeTotalProduct(line.idProduct, line.countNeed);
    }

    UIOder* board = nullptr;
};

// Every drawn line: an unlocked product, no product twice, the need between ceiling(0.5 q) and
// ceiling(q) for q = 2 x 3 / 10 floored at 1, experience ceiling(d x 4 / 2 x need x 1.5) per line
// and gold the price of what is asked; over many boards and at the quantity floor and cap.
TEST_F(OderBoardTest, DrawnOrdersFollowTheTables) {
    struct Case {
        int quantity;
        float seconds;
        int lowNeed;
        int highNeed;
    };
    for (const Case c :
         {Case{2, 10.f, 1, 1}, Case{20, 3.f, 10, 20}, Case{500, 1.f, 500, 1000}, Case{3, 0.f, 500, 1000}}) {
        DataManager* data = DataManager::instance.Get();
        for (ItemProduct& p : data->dataProduct.listProduct) {
            p.Quantity = c.quantity;
            p.timeProduce = c.seconds;
        }
        UIOder& probe = *GameObject::Create("Probe")->AddComponent<UIOder>();
        probe.dataManager = DataManager::instance;
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            probe.Seed(seed);
            probe.oders.clear();
            probe.NewOder();
            ASSERT_EQ(probe.oders.size(), 2u);
            for (size_t k = 0; k < probe.oders.size(); ++k) {
                const Oder& o = probe.oders[k];
                EXPECT_EQ(o.nameOder, "oder " + std::to_string(k));
                ASSERT_EQ(o.ProductNeed.size(), 2u);  // both chances are 100
                std::set<int> seen;
                float gold = 0.f;
                int lowExp = 0, highExp = 0;
                for (const ItemOderNeed& line : o.ProductNeed) {
                    EXPECT_LT(line.idProduct, 9) << "locked product drawn";
                    EXPECT_TRUE(seen.insert(line.idProduct).second) << "product twice";
                    EXPECT_GE(line.countNeed, c.lowNeed) << c.quantity << "/" << c.seconds;
                    EXPECT_LE(line.countNeed, c.highNeed) << c.quantity << "/" << c.seconds;
                    gold += float(line.idProduct + 1) * float(line.countNeed);
                    const float perUnit = 4.f / float(c.quantity) * float(line.countNeed) * 1.5f;
                    lowExp += int(std::ceil(0.5f * perUnit - 1e-4f));
                    highExp += int(std::ceil(perUnit + 1e-4f));
                }
                EXPECT_FLOAT_EQ(o.gold, gold);
                EXPECT_GE(o.exp, float(lowExp));
                EXPECT_LE(o.exp, float(highExp));
                EXPECT_EQ(o.exp, std::floor(o.exp));
            }
        }
    }
}

// No chance at all gives empty orders that pay nothing and count as complete; more lines than
// unlocked products fall back on product 0.
TEST_F(OderBoardTest, EmptyRowsAndExhaustedProducts) {
    DataManager* data = DataManager::instance.Get();
    data->dataOders = {{{0, 0, 0}, 3}};
    UIOder& probe = *GameObject::Create("Probe")->AddComponent<UIOder>();
    probe.dataManager = DataManager::instance;
    probe.NewOder();
    ASSERT_EQ(probe.oders.size(), 3u);
    for (const Oder& o : probe.oders) {
        EXPECT_TRUE(o.ProductNeed.empty());
        EXPECT_EQ(o.gold, 0.f);
        EXPECT_EQ(o.exp, 0.f);
        EXPECT_TRUE(UIOder::IsComplete(o));
    }
    for (int k = 2; k < 11; ++k) data->dataProduct.listProduct[size_t(k)].levelUnlock = 9;
    data->dataOders = {{{100, 100, 100, 100}, 1}};
    probe.oders.clear();
    probe.NewOder();
    std::multiset<int> ids;
    for (const ItemOderNeed& line : probe.oders[0].ProductNeed) ids.insert(line.idProduct);
    EXPECT_EQ(ids, (std::multiset<int>{0, 0, 0, 1}));

    std::vector<int> none;
    EXPECT_EQ(probe.idProductRandom(none), 0);
}

TEST_F(OderBoardTest, LevelUpsAddOrdersAndKeepTheOldOnes) {
    MakeBoard(true);
    ASSERT_EQ(board->oders.size(), 2u);
    PlayerPrefSave::SetLevelCurrent(3);
    const Oder kept = board->oders[1];
    EventDispatcherExtension::PostEvent<EventID::OnLevelUp>(board);
    ASSERT_EQ(board->oders.size(), 3u);
    PlayerPrefSave::SetLevelCurrent(4);
    EventDispatcherExtension::PostEvent<EventID::OnLevelUp>(board);
    ASSERT_EQ(board->oders.size(), 4u);
    EXPECT_EQ(board->oders[1].nameOder, kept.nameOder);
    EXPECT_EQ(board->oders[1].gold, kept.gold);
    EXPECT_EQ(board->oders[1].ProductNeed.size(), kept.ProductNeed.size());
    EXPECT_EQ(board->oders[3].nameOder, "oder 3");
    PlayerPrefSave::SetLevelCurrent(1);
    EventDispatcherExtension::PostEvent<EventID::OnLevelUp>(board);
    EXPECT_EQ(board->oders.size(), 4u);  // orders never go away
}

// The authored first order: its lines, 63 experience, 6 x price of 8 + price of 10. Delivering
// it pays, takes the stock, advances the order mission, closes the board at that mission and
// shows the next order after the countdown.
TEST_F(OderBoardTest, TheFirstOrderIsDeliveredAndReplacedAfterTheCountdown) {
    PlayerPrefSave::SetIdMissionCurrent(ItemOder::kMissionOder);
    MakeBoard(false);
    const Oder first = board->oders[0];
    ASSERT_EQ(first.ProductNeed.size(), 2u);
    EXPECT_EQ(first.exp, 63.f);
    EXPECT_EQ(first.gold, 6.f * 9.f + 11.f);
    board->ShowOderOnUI();
    EXPECT_EQ(Card(0)->listItemProducts[0]->GetChild(ItemOder::kSlotText)->GetComponent<Text>()->text, "0/6");
    EXPECT_FALSE(Card(2)->gameObject()->activeSelf());

    const double gold = PlayerPrefSave::Gold();
    Card(0)->btnClAIM();  // nothing in stock
    EXPECT_EQ(PlayerPrefSave::Gold(), gold);
    EXPECT_TRUE(bus->missions.empty());
    EXPECT_EQ(PlayerPrefSave::FirstOder(), 0);

    PlayerPrefSave::ChangeTotalProduct(8, 7);
    PlayerPrefSave::ChangeTotalProduct(10, 1);
    board->SetUIOder();
    EXPECT_EQ(Card(0)->listItemProducts[0]->GetChild(ItemOder::kSlotText)->GetComponent<Text>()->text, "7/6");
    Card(0)->btnClAIM();
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(8), 1);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(10), 0);
    EXPECT_EQ(PlayerPrefSave::Gold(), gold + 65);
    EXPECT_EQ(bus->exps, std::vector<float>{63.f});
    EXPECT_EQ(bus->MissionCount(ItemOder::kMissionOder), 1);
    EXPECT_EQ(PlayerPrefSave::FirstOder(), 1);
    EXPECT_EQ(board->oders[0].nameOder, "oder 0");
    EXPECT_EQ(board->oders.size(), 2u);

    // The countdown: 5s for two seconds, then 4s, 3s, 2s, then the new order.
    struct Tick {
        float at;
        bool shown;
        const char* text;
    };
    float now = 0.f;
    for (const Tick t : {Tick{0.1f, true, "Next order in 5s"}, Tick{1.5f, true, "Next order in 5s"},
                         Tick{2.5f, true, "Next order in 4s"}, Tick{4.5f, true, "Next order in 2s"},
                         Tick{5.2f, false, nullptr}}) {
        RunFor(t.at - now);
        now = t.at;
        EXPECT_EQ(Card(0)->objNextOder->activeSelf(), t.shown) << t.at;
        if (t.text) {
            EXPECT_EQ(Overlay(0), t.text) << t.at;
        }
    }
    EXPECT_EQ(Card(0)->oder.ProductNeed.size(), board->oders[0].ProductNeed.size());
    EXPECT_EQ(Card(0)->oder.gold, board->oders[0].gold);
}

// While the board is open its cards follow the stock; a card counting down keeps its count
// through stock changes and a reopening of the board, and shows its successor only at the end.
TEST_F(OderBoardTest, AnOpenBoardFollowsTheStockAndKeepsItsCountdowns) {
    PlayerPrefSave::SetIdMissionCurrent(9);
    MakeBoard(false);
    board->gameObject()->AddComponent<CanvasGroup>();
    board->popup = board->gameObject()->AddComponent<BaseUI>();
    Step();
    board->ShowOderOnUI();
    RunFor(0.6f);
    auto count = [&](int card, int slot) {
        return Card(card)
            ->listItemProducts[size_t(slot)]
            ->GetChild(ItemOder::kSlotText)
            ->GetComponent<Text>()
            ->text;
    };
    const ItemOderNeed second = board->oders[1].ProductNeed.at(0);
    PlayerPrefSave::ChangeTotalProduct(8, 6);
    PlayerPrefSave::ChangeTotalProduct(10, 1);
    UIController::instance->ChangeProduct(second.idProduct, 0);
    EXPECT_EQ(count(0, 0), "6/6");

    Card(0)->btnClAIM();
    ASSERT_EQ(PlayerPrefSave::FirstOder(), 1);
    const std::string delivered = count(0, 0);
    UIController::instance->ChangeProduct(second.idProduct, 1);
    EXPECT_EQ(count(1, 0), std::to_string(PlayerPrefSave::GetTotalProduct(second.idProduct)) + "/" +
                               std::to_string(second.countNeed));
    EXPECT_EQ(count(0, 0), delivered) << "the delivered card waits for its count";
    RunFor(1.5f);
    board->ShowOderOnUI();
    RunFor(2.f);
    EXPECT_TRUE(Card(0)->objNextOder->activeSelf());
    EXPECT_EQ(Overlay(0), "Next order in 3s");
    RunFor(1.6f);
    EXPECT_FALSE(Card(0)->objNextOder->activeSelf()) << "the count ran out";
    EXPECT_EQ(Card(0)->oder.gold, board->oders[0].gold);
}

// Once delivered, the first order is not put back at the next start: the board is drawn, and a
// level-1 draw never asks for product 10.
TEST_F(OderBoardTest, TheFirstOrderIsAuthoredOnlyUntilDelivered) {
    for (const bool delivered : {false, true}) {
        MakeBoard(delivered);
        bool asksTen = false;
        for (const ItemOderNeed& line : board->oders[0].ProductNeed) asksTen |= line.idProduct == 10;
        EXPECT_EQ(asksTen, !delivered);
        EXPECT_EQ(board->oders.size(), 2u);
    }
}

// The markers over the house follow the board: one per order, lit while the stock covers it.
TEST_F(OderBoardTest, HouseMarkersLightForCompleteOrders) {
    MakeBoard(true);
    auto* houseObject = GameObject::Create("OderHouse");
    OderHouse* house = houseObject->AddComponent<OderHouse>();
    for (int k = 0; k < kCards; ++k) {
        GameObject* marker = GameObject::Create("Marker");
        marker->transform()->SetParent(houseObject->transform());
        GameObject::Create("Ready")->transform()->SetParent(marker->transform());
        house->ItemOder.push_back(marker);
    }
    house->UIOder = board;
    house->OnChangeProduct();
    auto ready = [&](int k) {
        return house->ItemOder[size_t(k)]->transform()->GetChild(0)->gameObject()->activeSelf();
    };
    EXPECT_TRUE(house->ItemOder[1]->activeSelf());
    EXPECT_FALSE(house->ItemOder[2]->activeSelf());
    EXPECT_FALSE(ready(0));
    EXPECT_FALSE(board->AnyComplete());
    Stock(board->oders[1]);
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(board);
    EXPECT_FALSE(ready(0));
    EXPECT_TRUE(ready(1));
    EXPECT_TRUE(board->AnyComplete());
}

}  // namespace
}  // namespace hm::test
