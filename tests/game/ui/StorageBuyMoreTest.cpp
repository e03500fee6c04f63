/*
 * Checks how goods are bought with gems or an advertisement and sold for gold. PlayerPrefSave
 * holds the stock, gems and gold that the tests and both panels work on, so a test fills it first,
 * opens a popup, presses a button and then compares the totals. Popups fade, so
 * BaseUI::kFadeSeconds usually runs between opening one and pressing it. A purchase carries a
 * callback that resumes the interrupted action once the goods are paid for, and must stay silent
 * otherwise.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/prefabs/ui/NoticePrefab.h"
#include "game/prefabs/ui/StoragePrefab.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIBuyMoreProduct.h"
#include "game/ui/UIStorageHouse.h"
#include "tests/game/farm/PenFixture.h"

namespace hm::test {
namespace {

// An advertising network whose every advertisement is watched to its reward, or never ready.
class TestAds : public AdManager {
public:
    bool ready = true;
    int asked = 0;
    void ShowRewardedAd(RewardCallback reward) override {
        // Counted before readiness is looked at, so a request without a reward still adds to
        // asked.
        ++asked;
        if (ready && reward) reward();
    }
};

// The storage panel and the buy-more popup on a canvas, pressed through the real pointer path,
// over the farm of PenTest (products 0 to 2 priced 10, 4 and 6 gold).
class StorageBuyMoreTest : public PenTest {
protected:
    StorageBuyMoreTest() {
        Input::Reset();
        Screen::Set(540, 960);
        for (auto [id, price] : {std::pair{0, 10.f}, {1, 4.f}, {2, 6.f}})
            DataManager::instance->dataProduct.listProduct[size_t(id)].price = price;
        DataManager::instance->dataProduct.listProduct[0].exp = 25.f;
        DataManager::instance->dataProduct.listProduct[0].Quantity = 4;
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        storage = Template(StoragePrefab::kStorage, &StoragePrefab::BuildStorage)
                      .Instantiate(canvas->transform())
                      ->GetComponent<UIStorageHouse>();
        buyMore = Template(StoragePrefab::kBuyMore, &StoragePrefab::BuildBuyMore)
                      .Instantiate(canvas->transform())
                      ->GetComponent<UIBuyMoreProduct>();
        Step();
    }
    // Input is shared static state; a press left over from one test would reach the next.
    ~StorageBuyMoreTest() override { Input::Reset(); }

    // Presses the midpoint of two opposite corners. Down and Up go in on separate frames so that
    // each gets its own Step, and the fade runs last so that callers see a settled popup. The
    // element must be non-null and sit on a RectTransform.
    void Tap(const Component* element) {
        const auto corners = dynamic_cast<const RectTransform*>(element->transform())->GetWorldCorners();
        const glm::vec2 at = glm::vec2(corners[0] + corners[2]) * 0.5f;
        Input::InjectPointer(PointerPhase::Down, at);
        Step();
        Input::InjectPointer(PointerPhase::Up, at);
        Step();
        RunFor(BaseUI::kFadeSeconds);
    }
    // The path is relative to the sell popup; one that matches nothing gives null, which Tap can't
    // take.
    Button* Find(const char* path) const {
        Transform* t = storage->popupSell->transform()->Find(path);
        return t ? t->GetComponent<Button>() : nullptr;
    }
    std::string Label(const Ref<Text>& t) const { return t->text; }
    // The id doubles as the row index. The product must be in stock, since the row of an emptied
    // product is inactive.
    void OpenSell(int id) {
        storage->ShowStorageOnUI();
        RunFor(BaseUI::kFadeSeconds);
        Tap(storage->ListProduct[size_t(id)]
                ->transform()
                ->GetChild(UIStorageHouse::kRowSell)
                ->GetComponent<Button>());
    }

    UIStorageHouse* storage = nullptr;
    UIBuyMoreProduct* buyMore = nullptr;
};

TEST(UIBuyMoreProductPrice, WholeExperiencePerUnitTimesCountFromOneToTenThousand) {
    struct Case {
        float exp;
        int quantity;
        int count;
        int price;
    };
    // The division is cut to a whole number before multiplying: 25.9 / 4 gives 6, times 3 is 18,
    // where cutting only at the end would give 19. A result of 0 (3 / 5, or a count of 0) is
    // raised to 1, a Quantity of 0 or less also gives 1, and 1e6 times 100 is capped at 10000.
    for (const Case c :
         {Case{25.f, 4, 3, 18}, Case{25.9f, 4, 3, 18}, Case{3.f, 5, 1, 1}, Case{5.f, 0, 3, 1},
          Case{5.f, -2, 3, 1}, Case{8.f, 2, 0, 1}, Case{1e6f, 1, 100, 10000}, Case{12.f, 1, 3, 36}})
        EXPECT_EQ(UIBuyMoreProduct::GemPrice(c.exp, c.quantity, c.count), c.price)
            << c.exp << " exp, Quantity " << c.quantity << ", count " << c.count;
}

TEST_F(StorageBuyMoreTest, GemsBuyTheWholeFoodNeedAndTheFeedingGoesOn) {
    MakePen();
    RunFor(AnimalController::kDeafSeconds + 0.1f);
    // Two units are held and the feeding needs three, yet the popup sells all three, not just the
    // missing one.
    PlayerPrefSave::ChangeTotalProduct(0, 2);
    PlayerPrefSave::SetGem(30);
    EnterPen();
    Press(AllActionPlayer::AnimalEat);
    RunFor(BaseUI::kFadeSeconds);
    ASSERT_TRUE(buyMore->popup->IsShown());
    EXPECT_EQ(buyMore->gemNeed, 18);  // 25 exp div Quantity 4 = 6, times the 3 needed
    EXPECT_EQ(Label(buyMore->txtCountGem), "18");
    EXPECT_EQ(Label(buyMore->txtCountProduct), "+3");

    Tap(buyMore->btnGem.Get());
    EXPECT_EQ(PlayerPrefSave::Gem(), 12);
    EXPECT_FALSE(buyMore->popup->IsShown());
    EXPECT_EQ(pen->status, StatusAnimal::grow);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 2);  // 2 + 3 bought - 3 eaten
}

TEST_F(StorageBuyMoreTest, TooFewGemsBuyNothingAndSaySo) {
    GameObject* notice = Template(NoticePrefab::kName, &NoticePrefab::Build).Instantiate();
    GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
    Step();
    // Three units cost 18 gems, so 5 can't cover them. The popup closes all the same.
    PlayerPrefSave::SetGem(5);
    MessageBuyMoreProduct m{0, 3, nullptr};
    int resumed = 0;
    m.actionBuyComplete = [&resumed] { ++resumed; };
    buyMore->OnBuyMoreProduct(m);
    RunFor(BaseUI::kFadeSeconds);
    Tap(buyMore->btnGem.Get());
    EXPECT_EQ(PlayerPrefSave::Gem(), 5);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 0);
    EXPECT_EQ(resumed, 0);
    EXPECT_TRUE(notice->GetComponent<NotiManager>()->isShowNoti);
    EXPECT_FALSE(buyMore->popup->IsShown());
}

TEST_F(StorageBuyMoreTest, AnAdvertisementWatchedToItsRewardBuysTheGoods) {
    auto* ads = GameObject::Create("AdManager")->AddComponent<TestAds>();
    Step();
    // The failing pass has to come first, while product 1 is still at 0. In the other order the 4
    // units bought would still be held when 0 is expected.
    for (const bool ready : {false, true}) {
        ads->ready = ready;
        int resumed = 0;
        buyMore->OnBuyMoreProduct({1, 4, [&resumed] { ++resumed; }});
        RunFor(BaseUI::kFadeSeconds);
        Tap(buyMore->btnAds.Get());
        EXPECT_FALSE(buyMore->popup->IsShown());
        EXPECT_EQ(PlayerPrefSave::GetTotalProduct(1), ready ? 4 : 0);
        EXPECT_EQ(resumed, ready ? 1 : 0);
    }
    EXPECT_EQ(ads->asked, 2);
}

TEST_F(StorageBuyMoreTest, TheListShowsWhatIsHeld) {
    PlayerPrefSave::ChangeTotalProduct(0, 7);
    PlayerPrefSave::ChangeTotalProduct(2, 1);
    storage->ShowStorageOnUI();
    RunFor(BaseUI::kFadeSeconds);
    // Each product has a row, held or not; a stock of 0 only switches it off. The size is asserted
    // because the loop below indexes three rows.
    ASSERT_EQ(storage->ListProduct.size(), 3u);
    EXPECT_TRUE(storage->popup->IsShown());
    const std::vector<bool> shown = {true, false, true};
    for (size_t id = 0; id < 3; ++id) {
        GameObject* row = storage->ListProduct[id].Get();
        EXPECT_EQ(row->activeSelf(), shown[id]) << "product " << id;
    }
    EXPECT_EQ(
        storage->ListProduct[0]->transform()->GetChild(UIStorageHouse::kRowCount)->GetComponent<Text>()->text,
        "7");
}

// The quantity starts at half the stock (1 below 2) and stays between 1 and the stock.
TEST_F(StorageBuyMoreTest, SellQuantityStaysWithinOneAndTheStock) {
    // Inside this test the name hides the fixture's Step(), so frames advance through Tap and
    // OpenSell.
    struct Step {
        const char* button;
        int count;
    };
    PlayerPrefSave::ChangeTotalProduct(0, 7);
    OpenSell(0);
    ASSERT_TRUE(storage->popupSell->IsShown());
    EXPECT_EQ(storage->currentCount, 3);
    EXPECT_EQ(Label(storage->txtCountFill), "3/7");
    // Plus at 7 stays at 7, and the Minus after it gives 6, so the refused step was not stored up.
    for (const Step s : {Step{"Panel/BtnMax", 7}, Step{"Panel/BtnPlus", 7}, Step{"Panel/BtnMinus", 6},
                         Step{"Panel/BtnMax", 7}}) {
        Tap(Find(s.button));
        EXPECT_EQ(storage->currentCount, s.count) << s.button;
        EXPECT_EQ(Label(storage->txtCount), std::to_string(s.count));
    }
    // Six steps lead from 7 down to 1; the last two must change nothing.
    for (int i = 0; i < 8; ++i) storage->BtnChangeCount(false);
    EXPECT_EQ(storage->currentCount, 1);
    EXPECT_FLOAT_EQ(storage->imgFill->fillAmount, 1.f / 7.f);

    PlayerPrefSave::ChangeTotalProduct(2, 1);
    // Half of 1 is 0 in whole units, so the start is raised to 1.
    storage->ShowInfoSell(2);
    EXPECT_EQ(storage->currentCount, 1);
}

TEST_F(StorageBuyMoreTest, SellingPaysHalfThePriceAndEmptiedProductsLeaveTheList) {
    PlayerPrefSave::ChangeTotalProduct(0, 6);
    OpenSell(0);
    EXPECT_EQ(Label(storage->txtPrice), "Sale price: 15");  // 3 units of 10 gold, at half price
    const double gold = PlayerPrefSave::Gold();
    Tap(Find("Panel/BtnSell"));
    EXPECT_EQ(PlayerPrefSave::Gold(), gold + 15.0);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 3);
    EXPECT_FALSE(storage->popupSell->IsShown());
    EXPECT_TRUE(storage->ListProduct[0]->activeSelf());

    OpenSell(0);
    // The 3 units left open at a count of 1, so the maximum is needed to empty the stock.
    Tap(Find("Panel/BtnMax"));
    Tap(Find("Panel/BtnSell"));
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 0);
    EXPECT_EQ(PlayerPrefSave::Gold(), gold + 30.0);
    EXPECT_FALSE(storage->ListProduct[0]->activeSelf());
}

// Goods taken by an order while the dialog is open are neither sold again nor paid for.
TEST_F(StorageBuyMoreTest, SellingSellsOnlyWhatIsStillInStock) {
    struct Case {
        int takenMeanwhile;
        int sold;
    };
    for (const Case c : {Case{5, 2}, Case{7, 0}, Case{0, 7}}) {
        SCOPED_TRACE("taken " + std::to_string(c.takenMeanwhile));
        // Tops the stock up to 7 from whatever the case before left.
        PlayerPrefSave::ChangeTotalProduct(0, 7 - PlayerPrefSave::GetTotalProduct(0));
        OpenSell(0);
        Tap(Find("Panel/BtnMax"));
        // The dialog keeps its count of 7 while the stock shrinks under it. With 5 taken, the 2
        // left are sold at 5 gold each, a gain of 10.
        PlayerPrefSave::ChangeTotalProduct(0, -c.takenMeanwhile);
        const double gold = PlayerPrefSave::Gold();
        Tap(Find("Panel/BtnSell"));
        EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 7 - c.takenMeanwhile - c.sold);
        EXPECT_EQ(PlayerPrefSave::Gold(), gold + 5.0 * c.sold);
    }
}

}  // namespace
}  // namespace hm::test
