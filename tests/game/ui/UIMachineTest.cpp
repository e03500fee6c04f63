/*
 * Checks the machine panel against a real machine: which buttons a recipe row shows, the stock
 * figures beside its materials, paying gems to finish a run, and closing on collection. The
 * fixture fills the product table, builds the machine from a JSON placement and puts the panel on
 * a canvas. Opening goes through an event, presses go straight to the click handlers, and the rows
 * catch up at their own refresh interval, so the tests let that interval pass before they read a
 * row. Results are read from the panel, the machine's own list and the saved player values.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageUIMachine.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/MachineController.h"
#include "game/prefabs/MachinePrefab.h"
#include "game/prefabs/ui/MachinePanelPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemUIMachine.h"
#include "game/ui/UIMachine.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm::test {
namespace {

using Observer::EventDispatcherExtension;

// The machine panel over a machine whose recipes make products 3 (60 s), 4 (100 s) and 5
// (300 s, unlocking at level 7) from wheat (0), two wheat and two carrots, and a tomato (2).
class UIMachineTest : public FarmTest {
protected:
    UIMachineTest() {
        auto& rows = DataManager::instance->dataProduct.listProduct;
        // Products 3 to 5 are written below by index, so the table needs at least six rows.
        rows.resize(6);
        const float seconds[] = {60.f, 100.f, 300.f};
        for (int i = 0; i < 3; ++i) {
            rows[size_t(3 + i)].timeProduce = seconds[i];
            rows[size_t(3 + i)].mesh = "cube";
        }
        // Level 7 against a saved level of 5 keeps the third recipe locked in these tests.
        rows[5].levelUnlock = 7;
        PlayerPrefSave::SetLevelCurrent(5);
        // Mission 9 lies outside the one case, mission 5, in which collecting closes the panel.
        PlayerPrefSave::SetIdMissionCurrent(9);
        const nlohmann::json placement = {
            {"name", "Machine_Bakery"},
            {"idProduct", 2},
            {"recipes",
             {{{"idProduct", 3}, {"materials", {{{"id", 0}, {"totalNeed", 3}}}}},
              {{"idProduct", 4},
               {"materials", {{{"id", 0}, {"totalNeed", 2}}, {{"id", 1}, {"totalNeed", 2}}}}},
              {{"idProduct", 5}, {"materials", {{{"id", 2}, {"totalNeed", 1}}}}}}}};
        machine = Template(MachinePrefab::kName, &MachinePrefab::Build, placement)
                      .Instantiate()
                      ->GetComponent<MachineController>();
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        panel = Template(MachinePanelPrefab::kName, &MachinePanelPrefab::Build)
                    .Instantiate(canvas->transform())
                    ->GetComponent<UIMachine>();
        Step();
        // Lets kDeafSeconds run out, with 0.1 s to spare, before a test opens the panel or presses
        // anything.
        RunFor(MachineController::kDeafSeconds + 0.1f);
    }
    void Open() {
        EventDispatcherExtension::PostEvent<EventID::OnShowUIMachine>(machine, MessageUIMachine{machine});
        // One refresh interval plus a margin, so the rows have been redrawn from the machine's
        // present state when Open returns.
        RunFor(ItemUIMachine::kRefreshSeconds + 0.05f);
    }
    ItemUIMachine& Row(int i) { return *panel->ListProduce[size_t(i)].Get(); }
    static bool Shown(const Ref<Button>& b) { return b->gameObject()->activeSelf(); }
    // Calls the handlers directly, without a pointer position or hit test, so the panel's layout
    // and fade play no part.
    static void Press(const Ref<Button>& b) { b->onClick.Invoke(); }
    // Joins the labels of the row's active buttons in a fixed order, for example "running +gem",
    // and gives an empty string when none is active. Comparing the whole string also proves that
    // the other buttons are hidden.
    std::string Shown(const ItemUIMachine& r) const {
        std::string s;
        for (auto [b, n] : {std::pair{&r.btnProduce, "produce"},
                            {&r.btnWait, "wait"},
                            {&r.btnInProduce, "running"},
                            {&r.btnUseGem, "+gem"},
                            {&r.btnHarvest, "collect"}})
            if (b->Get()->gameObject()->activeSelf()) s += std::string(s.empty() ? "" : " ") + n;
        return s;
    }

    MachineController* machine = nullptr;
    UIMachine* panel = nullptr;
};

TEST_F(UIMachineTest, RowsFollowTheRecipeStatesAndStock) {
    PlayerPrefSave::ChangeTotalProduct(0, 6);
    PlayerPrefSave::ChangeTotalProduct(1, 1);
    Open();
    EXPECT_TRUE(panel->popup->IsShown());
    for (int i : {0, 1, 2}) EXPECT_TRUE(Row(i).gameObject()->activeSelf()) << i;
    EXPECT_FALSE(Row(3).gameObject()->activeSelf()) << "a fourth row for a machine of three recipes";

    // The locked row: level 7 needed on level 5, no buttons.
    EXPECT_TRUE(Row(2).objLock->activeSelf());
    EXPECT_FALSE(Row(2).objUnlock->activeSelf());
    // Compares just the last two characters, so the wording before the number is free. The text
    // must have at least two characters, or the start position wraps round and substr throws.
    EXPECT_EQ(Row(2).txtInfoUnlock->text.substr(Row(2).txtInfoUnlock->text.size() - 2), " 7");
    EXPECT_EQ(Shown(Row(2)), "");

    // Stock colours: 6/3 wheat enough; 6/2 wheat enough and 1/2 carrots not.
    auto stock = [&](int row, int slot) {
        return Row(row).listItemMaterial[size_t(slot)]->transform()->GetChild(1)->GetComponent<Text>();
    };
    EXPECT_EQ(stock(0, 0)->text, "6/3");
    EXPECT_EQ(stock(0, 0)->color, Row(0).colorEnough);
    EXPECT_EQ(stock(1, 1)->text, "1/2");
    EXPECT_EQ(stock(1, 1)->color, Row(1).colorNotEnough);
    EXPECT_FALSE(Row(0).listItemMaterial[1]->activeSelf()) << "a slot beyond the recipe's materials";

    // The second carrot brings the second recipe to 2/2, so both open rows can be started in the
    // steps below.
    PlayerPrefSave::ChangeTotalProduct(1, 1);
    struct Case {
        const char* press;
        float wait;
        const char* row0;
        const char* row1;
    };
    // The steps build on one another and cannot be reordered. Row 0 starts its 60 s run, row 1
    // then has to wait behind it, and after 61 s row 0 is ready to collect while row 1 has started
    // by itself. Collecting returns row 0 to "produce" and leaves row 1 running.
    const Case cases[] = {
        {"", 0.f, "produce", "produce"},        {"0", 0.f, "running +gem", "produce"},
        {"1", 0.f, "running +gem", "wait"},     {"", 61.f, "collect", "running +gem"},
        {"c0", 0.f, "produce", "running +gem"},
    };
    for (const Case& c : cases) {
        const std::string press = c.press;
        if (press == "0") Press(Row(0).btnProduce);
        if (press == "1") Press(Row(1).btnProduce);
        if (press == "c0") Press(Row(0).btnHarvest);
        // Two intervals guarantee a refresh after the press, wherever in its cycle the row was.
        RunFor(c.wait + 2 * ItemUIMachine::kRefreshSeconds);
        EXPECT_EQ(Shown(Row(0)), c.row0) << "after '" << press << "' and " << c.wait << " s";
        EXPECT_EQ(Shown(Row(1)), c.row1) << "after '" << press << "' and " << c.wait << " s";
    }
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(3), 1);
    // Of six wheat, row 0 took three and row 1 two, leaving one. The row still offers "produce" at
    // 1/3, so that button does not mean there is enough stock.
    EXPECT_EQ(stock(0, 0)->text, "1/3") << "the refresh follows the stock taken";
    EXPECT_EQ(stock(0, 0)->color, Row(0).colorNotEnough);
}

TEST_F(UIMachineTest, GemPressPaysOnceAndTooFewGemsHideTheButtonForTheRun) {
    // Nine wheat cover three runs of the first recipe; this test starts two.
    PlayerPrefSave::ChangeTotalProduct(0, 9);
    Open();
    Press(Row(0).btnProduce);
    RunFor(2 * ItemUIMachine::kRefreshSeconds);
    ASSERT_EQ(Row(0).gemReduce, 1);

    // With no gems the press must neither take the balance below zero nor shorten the run, and it
    // hides the gem button until the next run.
    PlayerPrefSave::SetGem(0);
    Press(Row(0).btnUseGem);
    RunFor(2 * ItemUIMachine::kRefreshSeconds);
    EXPECT_EQ(PlayerPrefSave::Gem(), 0);
    EXPECT_EQ(machine->listProduce[0].status, StatusMachine::inProduce) << "too few gems shortened the run";
    EXPECT_EQ(Shown(Row(0)), "running") << "the gem button came back in the same run";

    // The run has already lasted a few refresh intervals, so another 60 s carry it past its end.
    RunFor(60.f);
    Press(Row(0).btnHarvest);
    PlayerPrefSave::SetGem(10);
    Press(Row(0).btnProduce);
    RunFor(2 * ItemUIMachine::kRefreshSeconds);
    EXPECT_EQ(Shown(Row(0)), "running +gem") << "a new run offers the gem button again";
    // Opened again and again, then pressed twice: one payment, one finished run.
    for (int i = 0; i < 3; ++i) Open();
    Press(Row(0).btnUseGem);
    Press(Row(0).btnUseGem);
    RunFor(1.2f);
    EXPECT_EQ(PlayerPrefSave::Gem(), 9);
    EXPECT_EQ(machine->listProduce[0].status, StatusMachine::harvest);
}

TEST_F(UIMachineTest, CollectDuringTheBreadMissionClosesThePanel) {
    // Mission 5 closes the panel on collection and mission 9 leaves it open; the same steps run
    // for both.
    for (int mission : {5, 9}) {
        PlayerPrefSave::SetIdMissionCurrent(mission);
        // Exactly one run's worth of wheat, used up again in each pass.
        PlayerPrefSave::ChangeTotalProduct(0, 3);
        Open();
        Press(Row(0).btnProduce);
        RunFor(61.f);
        // Opened again so that the row is shown and refreshed before the collect button is
        // checked.
        Open();
        ASSERT_EQ(Shown(Row(0)), "collect");
        Press(Row(0).btnHarvest);
        // A closing panel fades out, so its state is read after the fade.
        RunFor(BaseUI::kFadeSeconds + 0.1f);
        EXPECT_EQ(panel->popup->IsShown(), mission != 5) << "mission " << mission;
        EXPECT_EQ(machine->listProduce[0].status, StatusMachine::none);
        // Closes the panel that mission 9 leaves open, without a fade.
        panel->popup->HidePopup(false);
    }
}

}  // namespace
}  // namespace hm::test
