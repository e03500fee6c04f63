/*
 * Runs a three-recipe machine through its whole cycle: materials are taken, one recipe produces
 * while others wait, finished outputs stand on their spots, and collecting frees the recipe. Tests
 * call the controller directly and move time with RunFor, or write saved keys and restart to check
 * what is restored. Prepare has to fill the product table before the machine is made, and Ready
 * lets the start-up delay pass. Results are read from the recipe states, the store, the message
 * bus and the recorder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageBuyMoreProduct.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/MachineController.h"
#include "game/farm/PositionKey.h"
#include "game/prefabs/MachinePrefab.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm::test {
namespace {

using Observer::EventDispatcherExtension;
using S = StatusMachine;

// Keeps a copy of each request to buy missing materials, so tests can check how many were sent and
// what they asked for. Listening follows the component's enabled state.
class BuyMoreRecorder : public Component {
public:
    std::vector<MessageBuyMoreProduct> asked;
    void OnEnable() override {
        EventDispatcherExtension::RegisterListener<EventID::OnBuyMoreProduct, &BuyMoreRecorder::On>(this);
    }
    void OnDisable() override {
        EventDispatcherExtension::RemoveListener<EventID::OnBuyMoreProduct, &BuyMoreRecorder::On>(this);
    }
    void On(const MessageBuyMoreProduct& m) { asked.push_back(m); }
};

// The position is part of each saved key, so the machine, the keys written by tests and Saved must
// all use this same point.
constexpr glm::vec3 kAt{10.f, 0.f, -3.f};

// A machine whose recipes 0, 1 and 2 make products 3 (60 s), 4 (100 s) and 5 (300 s) from
// wheat (0), carrots (1) and tomatoes (2); every collection grants the exp of product 2 (5).
class MachineTest : public FarmTest {
protected:
    MachineTest() { Prepare(); }

    // Runs again after each Restart, before the machine is made, to fill the table and create a
    // fresh recorder. Rows 0 to 2 keep the values they already had; rows 3 to 5 become the
    // machine's outputs.
    void Prepare() {
        auto& rows = DataManager::instance->dataProduct.listProduct;
        rows.resize(6);
        const float seconds[] = {60.f, 100.f, 300.f};
        const float exp[] = {8.f, 30.f, 45.f};
        for (int i = 0; i < 3; ++i) {
            rows[size_t(3 + i)].timeProduce = seconds[i];
            rows[size_t(3 + i)].exp = exp[i];
            rows[size_t(3 + i)].mesh = "cube";
            rows[size_t(3 + i)].mat_product = 0xC08040;
        }
        recorder = GameObject::Create("BuyMore")->AddComponent<BuyMoreRecorder>();
    }

    // The index in "recipes" identifies a recipe from here on, not its product id: recipe 1 makes
    // product 4. The outer "idProduct" belongs to the machine itself and decides the exp for
    // collecting.
    MachineController* Make() {
        const nlohmann::json placement = {
            {"name", "Machine_Bakery"},
            {"position", {kAt.x, kAt.y, kAt.z}},
            {"idProduct", 2},
            {"recipes",
             {{{"idProduct", 3}, {"materials", {{{"id", 0}, {"totalNeed", 3}}}}},
              {{"idProduct", 4},
               {"materials", {{{"id", 0}, {"totalNeed", 2}}, {{"id", 1}, {"totalNeed", 2}}}}},
              {{"idProduct", 5}, {"materials", {{{"id", 2}, {"totalNeed", 1}}}}}}}};
        machine = Template(MachinePrefab::kName, &MachinePrefab::Build, placement)
                      .Instantiate()
                      ->GetComponent<MachineController>();
        Step();
        return machine;
    }
    // Waits just past the machine's start-up delay. The countdown has not moved by then: a run
    // restored with 280 s left still reads exactly 280 afterwards.
    void Ready() {
        Make();
        RunFor(MachineController::kDeafSeconds + 0.1f);
    }
    void Stock(int wheat, int carrots, int tomatoes) {
        PlayerPrefSave::ChangeTotalProduct(0, wheat);
        PlayerPrefSave::ChangeTotalProduct(1, carrots);
        PlayerPrefSave::ChangeTotalProduct(2, tomatoes);
    }
    std::vector<S> Statuses() const {
        std::vector<S> s;
        for (const ListProduce& r : machine->listProduce) s.push_back(r.status);
        return s;
    }
    // The fallback "(none)" differs from the saved word "none", so a test can tell a recipe that
    // was never written from one saved as idle.
    std::string Saved(size_t recipe) {
        return store().GetString(
            PositionKey::Make(MachineController::kKeyStatus + std::to_string(recipe), kAt), "(none)");
    }
    // Outputs standing on their recipes' spots.
    int OutputsShown() const {
        int n = 0;
        for (size_t i = 0; i < machine->listProduce.size(); ++i) {
            const GameObject* o = machine->listProduce[i].objProduct.Get();
            if (!o || !o->activeInHierarchy()) continue;
            EXPECT_EQ(o->transform()->parent(), machine->listPosProduct[i].Get()) << "recipe " << i;
            ++n;
        }
        return n;
    }

    MachineController* machine = nullptr;
    BuyMoreRecorder* recorder = nullptr;
};

// What the machine finds after time away, from the recipes' saved states and the seconds that
// were left on the running one.
TEST_F(MachineTest, CatchUpAfterTimeAway) {
    struct Case {
        const char* label;
        std::vector<std::string> saved;
        float left;    // saved seconds left on the running recipe
        int64_t away;  // seconds by the wall clock
        std::vector<S> expected;
        float running;  // seconds left on the recipe now running, or -1 for an idle machine
        const char* warning;
    };
    // The first case by numbers: of 180 s away, recipe 1 uses its last 100, leaving 80. The queue
    // then goes by index, so recipe 0 takes 60 and leaves 20, and recipe 2 has 300 - 20 = 280 s to
    // go. The whole queue needs 100 + 60 + 300 = 460 s, far less than 30 days. The oversized saved
    // time is first cut to 100, so 30 s away leaves 70.
    const Case cases[] = {
        {"180 s: the running and the first queued done, the leftover goes to the next",
         {"wait", "inProduce", "wait"},
         100.f,
         180,
         {S::harvest, S::harvest, S::inProduce},
         280.f,
         nullptr},
        {"50 s: the run resumes, the queue waits",
         {"wait", "inProduce", "wait"},
         100.f,
         50,
         {S::wait, S::inProduce, S::wait},
         50.f,
         nullptr},
        {"exactly 100 s: resumes with nothing left",
         {"wait", "inProduce", "wait"},
         100.f,
         100,
         {S::wait, S::inProduce, S::wait},
         0.f,
         nullptr},
        {"30 days: the whole queue is done",
         {"wait", "inProduce", "wait"},
         100.f,
         30 * 86400,
         {S::harvest, S::harvest, S::harvest},
         -1.f,
         nullptr},
        {"clock set back: no time away",
         {"wait", "inProduce", "wait"},
         100.f,
         -3600,
         {S::wait, S::inProduce, S::wait},
         100.f,
         "clock set back"},
        {"done and idle recipes stay as they are",
         {"harvest", "none", ""},
         0.f,
         500,
         {S::harvest, S::none, S::none},
         -1.f,
         nullptr},
        {"a saved time beyond the run is the whole run",
         {"none", "inProduce", "none"},
         1e9f,
         30,
         {S::none, S::inProduce, S::none},
         70.f,
         "is outside 0..100"},
        {"an unreadable state is idle",
         {"burnt", "none", "none"},
         0.f,
         10,
         {S::none, S::none, S::none},
         -1.f,
         "'burnt' is not a recipe state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Step();  // the farm scene has loaded, so leaving it records the moment
        // The cases share one store, so keys left by the previous case would otherwise be restored
        // in this one.
        store().DeleteAll();
        // An empty string means that no key is written, which covers a recipe the store knows
        // nothing about.
        for (size_t i = 0; i < c.saved.size(); ++i)
            if (!c.saved[i].empty())
                store().SetString(PositionKey::Make(MachineController::kKeyStatus + std::to_string(i), kAt),
                                  c.saved[i]);
        store().SetFloat(PositionKey::Make(MachineController::kKeyTime, kAt), c.left);
        Restart(c.away);
        Prepare();
        // From mission 5 on, runs take their time from the product table; below it they last 2 s
        // and the expected numbers would not hold.
        PlayerPrefSave::SetIdMissionCurrent(9);
        // Cleared before the machine is built, so that a warning found below comes from this
        // case's restore.
        logged.clear();
        Ready();
        EXPECT_EQ(Statuses(), c.expected);
        // Zero seconds left still counts as running; -1 marks the idle machine.
        EXPECT_EQ(machine->isProducing, c.running >= 0.f);
        if (c.running >= 0.f) {
            EXPECT_EQ(machine->time, c.running);
        }
        int done = 0;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            if (c.expected[i] == S::harvest) ++done;
            // Idle recipes are left out because their key may be absent or hold the unreadable
            // word; the others must match what is saved.
            if (c.expected[i] != S::none) {
                EXPECT_EQ(Saved(i), StatusMachineName(c.expected[i])) << "recipe " << i;
            }
        }
        EXPECT_EQ(OutputsShown(), done);
        if (c.warning) {
            const bool said = std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
                return line.find(c.warning) != std::string::npos;
            });
            EXPECT_TRUE(said) << c.warning;
        }
    }
}

// A run resumed with nothing left ends at the first tick, and the queue goes on by recipe index.
TEST_F(MachineTest, ARunResumedWithNothingLeftEndsAtTheFirstTick) {
    Step();
    // The keys are spelled out here rather than built from the constant, so a changed prefix would
    // leave the recipes idle and fail the test.
    store().SetString(PositionKey::Make("statusProduct1", kAt), "inProduce");
    store().SetString(PositionKey::Make("statusProduct2", kAt), "wait");
    store().SetFloat(PositionKey::Make(MachineController::kKeyTime, kAt), 100.f);
    Restart(100);
    Prepare();
    PlayerPrefSave::SetIdMissionCurrent(9);
    Ready();
    ASSERT_EQ(Statuses(), (std::vector<S>{S::none, S::inProduce, S::wait}));
    // 100 s left minus 100 s away is 0, so a single tick is enough to finish recipe 1 and start
    // recipe 2.
    RunFor(1.f);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::none, S::harvest, S::inProduce}));
    // The next run starts with its full table time; the tick that ended the last one takes nothing
    // from it.
    EXPECT_EQ(machine->time, 300.f);
    EXPECT_EQ(OutputsShown(), 1);
}

TEST_F(MachineTest, TheQueueIsServedByRecipeIndexWithTheMaterialsTakenAtOnce) {
    PlayerPrefSave::SetIdMissionCurrent(9);
    Ready();
    // Exactly enough for all three: wheat 2 + 3, carrots 2, tomatoes 1. Zero stock afterwards
    // shows that waiting recipes paid as well.
    Stock(5, 2, 1);
    // Clears the messages sent by stocking, which would otherwise add to the four changes counted
    // below.
    bus->Clear();
    // The idle machine starts recipe 1 at once; the other two have to wait behind it.
    machine->GetMaterialAndProduce(1);
    machine->GetMaterialAndProduce(2);
    machine->GetMaterialAndProduce(0);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::wait, S::inProduce, S::wait}));
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 0);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(1), 0);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(2), 0);
    EXPECT_EQ(bus->productChanges, 4);  // one per material taken
    EXPECT_EQ(bus->MissionCount(MachineController::kMissionStart), 1);
    EXPECT_EQ(Saved(0), "wait");
    EXPECT_EQ(Saved(2), "wait");
    EXPECT_TRUE(machine->objFx->activeSelf());

    RunFor(100.f);
    // Recipe 0 goes before recipe 2 although it was asked for last, because the lowest waiting
    // index is served first.
    EXPECT_EQ(Statuses(), (std::vector<S>{S::inProduce, S::harvest, S::wait}));
    EXPECT_EQ(machine->time, 60.f);
    RunFor(60.f);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::harvest, S::harvest, S::inProduce}));
    RunFor(300.f);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::harvest, S::harvest, S::harvest}));
    EXPECT_FALSE(machine->isProducing);
    EXPECT_FALSE(machine->objFx->activeSelf());
    // The start mission counts runs that begin, not requests: it stood at 1 while two recipes were
    // still waiting.
    EXPECT_EQ(bus->MissionCount(MachineController::kMissionStart), 3);
    EXPECT_EQ(OutputsShown(), 3);
    // A finished recipe cannot start again until it is collected.
    Stock(3, 0, 0);
    machine->GetMaterialAndProduce(0);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 3);
}

TEST_F(MachineTest, ARefusedStartAsksForExactlyTheMissingUnitsAndTakesNothing) {
    PlayerPrefSave::SetIdMissionCurrent(9);
    Ready();
    Stock(5, 0, 0);
    bus->Clear();
    machine->GetMaterialAndProduce(1);  // wheat 2 of 5 is there; carrots 2 of 0 are not
    ASSERT_EQ(recorder->asked.size(), 1u);
    EXPECT_EQ(recorder->asked[0].idProduct, 1);
    // The request holds the shortfall, needed minus owned: 2 - 0 = 2.
    EXPECT_EQ(recorder->asked[0].count, 2);
    EXPECT_FALSE(recorder->asked[0].actionBuyComplete);
    EXPECT_EQ(machine->idProductMissing, 1);
    EXPECT_EQ(machine->totalProductMissing, 2);
    // Wheat was sufficient and still was not taken, so all materials are checked before the first
    // one is removed.
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 5);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::none, S::none, S::none}));
    EXPECT_EQ(bus->MissionCount(MachineController::kMissionStart), 0);
    EXPECT_EQ(bus->productChanges, 0);
    EXPECT_EQ(Saved(1), "(none)");
}

// Below mission 5 a run lasts 2 s; collecting stores one unit, grants the machine's own exp
// whichever recipe it was, and counts once for mission 5.
TEST_F(MachineTest, TutorialRunsAndCollecting) {
    PlayerPrefSave::SetIdMissionCurrent(4);
    Ready();
    Stock(3, 2, 2);
    machine->GetMaterialAndProduce(1);
    // Recipe 1 would take 100 s by the table; the tutorial's 2 s replaces that.
    EXPECT_EQ(machine->time, 2.f);
    RunFor(2.f);
    ASSERT_EQ(machine->listProduce[1].status, S::harvest);
    // Kept before collecting, because Harvest empties the recipe's reference and the test still
    // has to see that the object was hidden.
    GameObject* output = machine->listProduce[1].objProduct.Get();
    ASSERT_NE(output, nullptr);
    bus->Clear();
    machine->Harvest(1);
    machine->Harvest(1);  // nothing left to collect
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(4), 1);
    ASSERT_EQ(bus->exps.size(), 1u);
    // Recipe 1's product is worth 30 exp in the table, so 5 can only be the machine's own.
    EXPECT_EQ(bus->exps[0], 5.f);
    EXPECT_EQ(bus->MissionCount(MachineController::kMissionCollect), 1);
    EXPECT_FALSE(output->activeSelf());
    EXPECT_EQ(machine->listProduce[1].objProduct.Get(), nullptr);
    EXPECT_EQ(Saved(1), "none");
    EXPECT_EQ(machine->listProduce[1].status, S::none);
}

TEST_F(MachineTest, TheGemButtonEndsTheRunAtTheNextTick) {
    PlayerPrefSave::SetIdMissionCurrent(9);
    Ready();
    Stock(0, 0, 1);
    machine->GetMaterialAndProduce(2);
    // After 10 of 300 s about 290 remain, so only the gem can explain a finished recipe one second
    // later.
    RunFor(10.f);
    machine->UseGem();
    RunFor(1.f);
    EXPECT_EQ(machine->listProduce[2].status, S::harvest);
    EXPECT_FALSE(machine->isProducing);
}

}  // namespace
}  // namespace hm::test
