/*
 * Checks how the manager mirrors coins, gems and levels between the local save and an account on a
 * scripted backend. Gold and gem changes made through UIController, and AddLevel, become requests
 * that stay in the backend's waiting list until the test answers, fails or loses them. That lets a
 * test place a second change or a restart at an exact point. After the changes are answered an
 * inventory read brings the account's balances back into the save. Run rebuilds the world and
 * carries over the account, while the fixture's store keeps the save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/services/PlayfabManager.h"
#include "tests/game/services/ScriptedBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldTest.h"

using namespace hm;
using hm::test::ScriptedBackend;
using Lines = std::vector<std::string>;

namespace {

// The boot scene's backend mirror over a scripted backend and a scratch store that outlives the
// runs, so a test can restart the game on the same save and the same account.
class PlayfabManagerTest : public hm::test::WorldTest {
protected:
    void SetUp() override { Run(); }

    // A new run: a fresh world on the same save, speaking to the same account.
    void Run(bool accountExists = true) {
        // Copied before the world is replaced, because the old backend component goes with the old
        // world. With backend set to null the fixture's server map and the accountExists argument
        // are used instead; otherwise the account's own state wins over both.
        std::map<std::string, int> balances = backend ? backend->balances : server;
        std::set<std::string> appliedIds = backend ? backend->appliedIds : std::set<std::string>{};
        if (backend) accountExists = backend->accountExists;
        world = std::make_unique<World>();
        World::BuildScope build(*world);
        GameObject::Create(Observer::EventDispatcher::kObjectName)->AddComponent<Observer::EventDispatcher>();
        backend = GameObject::Create("GameBackend")->AddComponent<ScriptedBackend>();
        backend->balances = balances;
        // Carried over so that a change sent again after a restart is still recognised by its id.
        backend->appliedIds = appliedIds;
        backend->accountExists = accountExists;
        backend->titleData = titleData;
        playfab = GameObject::Create("PlayfabManager")->AddComponent<PlayfabManager>();
        playfab->backend = backend;
        playfab->setExpNeed = [this](size_t row, int need) {
            // False tells the manager that the table has no such row. Extra rows in the title data
            // end here without a warning.
            if (row >= expNeeds.size()) return false;
            expNeeds[row] = need;
            return true;
        };
        ui = GameObject::Create("UIController")->AddComponent<UIController>();
        // The components are fully wired before the scope closes, and the first frame then sends
        // the login that LogIn expects to find waiting.
        build.Close();
        Step();
    }
    // Logs in and answers everything the login starts.
    void LogIn() {
        // Also proves that the new run sent nothing else ahead of the login's answer.
        ASSERT_EQ(backend->Waiting(), Lines{"login"});
        backend->AnswerAll();
    }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::map<std::string, int> server{{"CN", 500}, {"RB", 20}, {"LV", 3}};
    GameBackend::TitleData titleData;
    std::vector<float> expNeeds{10, 20, 30, 40};
    ScriptedBackend* backend = nullptr;
    PlayfabManager* playfab = nullptr;
    UIController* ui = nullptr;
};

TEST_F(PlayfabManagerTest, ALoginReadsTheAccountIntoTheSave) {
    LogIn();
    EXPECT_EQ(backend->requests, (Lines{"login", "title", "inventory"}));
    EXPECT_EQ(PlayerPrefSave::Gold(), 500);
    EXPECT_EQ(PlayerPrefSave::Gem(), 20);
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 3);
    EXPECT_TRUE(playfab->inventoryReceived);
    EXPECT_EQ(playfab->player_coins, 500);
    EXPECT_FALSE(playfab->playerId.empty());
}

TEST_F(PlayfabManagerTest, ChangesAreSentAsWholeUnitsTowardZero) {
    LogIn();
    // Fractions are cut off, not rounded, and not carried over. After 12.7 gems are sent as 12,
    // the next change of -3 goes as 3; a kept 0.7 would have made it -2.3, sent as 2. A change
    // below one unit still sends a zero and is still read back.
    const struct {
        double change;
        bool gem;
        const char* sent;
    } cases[] = {{2.5, false, "+CN 2"},
                 {0.4, false, "+CN 0"},
                 {-7.9, false, "-CN 7"},
                 {12.7, true, "+RB 12"},
                 {-3, true, "-RB 3"}};
    for (const auto& c : cases) {
        backend->requests.clear();
        if (c.gem)
            ui->ChangeGem(c.change, true);
        else
            ui->ChangeGold(c.change, true);
        ASSERT_FALSE(backend->waiting.empty()) << c.sent;
        EXPECT_EQ(backend->Waiting().front(), c.sent);
        backend->AnswerAll();
        EXPECT_EQ(backend->requests, (Lines{c.sent, "inventory"})) << "each change is read back";
    }
    EXPECT_EQ(backend->balances["CN"], 500 + 2 + 0 - 7);
    // The read-back replaces the device's own sum. For gems 20 + 12 - 3 gives 29, where the device
    // alone would have counted 29.7.
    EXPECT_EQ(PlayerPrefSave::Gold(), 495);
    EXPECT_EQ(PlayerPrefSave::Gem(), 29);
}

TEST_F(PlayfabManagerTest, ASecondCoinChangeWaitsForTheFirstAndIsSentBeforeTheReadBack) {
    LogIn();
    backend->requests.clear();
    ui->ChangeGold(10, true);
    ui->ChangeGold(5, true);
    EXPECT_TRUE(playfab->inUse);
    EXPECT_EQ(backend->Waiting(), Lines{"+CN 10"}) << "the second is not sent while the first is out";
    backend->AnswerNext();
    EXPECT_EQ(backend->Waiting(), Lines{"+CN 5"});
    backend->AnswerAll();
    // One read serves both changes. Reading between them would bring back a balance that lacks the
    // second.
    EXPECT_EQ(backend->requests, (Lines{"+CN 10", "+CN 5", "inventory"}));
    EXPECT_EQ(PlayerPrefSave::Gold(), 515);
    EXPECT_EQ(backend->balances["CN"], 515);
    EXPECT_FALSE(playfab->inUse);
}

TEST_F(PlayfabManagerTest, ALevelUpAddsOneLevelThenReadsTheLevelBack) {
    LogIn();
    backend->requests.clear();
    backend->balances["LV"] = 6;  // raised elsewhere meanwhile: the read-back is the authority
    playfab->AddLevel();
    backend->AnswerAll();
    EXPECT_EQ(backend->requests, (Lines{"+LV 1", "inventory"}));
    // The account went from 6 to 7. Counting on the device alone would have given 3 + 1 = 4.
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 7);
    EXPECT_EQ(playfab->player_level, 7);
}

TEST_F(PlayfabManagerTest, AChangeMadeDuringTheReadBackIsKeptOnTopOfIt) {
    LogIn();
    ui->ChangeGold(10, true);
    backend->AnswerNext();  // +CN 10
    ASSERT_EQ(backend->Waiting(), Lines{"inventory"});
    ui->ChangeGold(-4, true);  // while the read is out
    backend->AnswerNext();     // the read: 510, and 4 still to go
    // The reply knows nothing of the 4 coins spent while it was out. They are taken off the 510 it
    // reports, so the save never shows them as unspent.
    EXPECT_EQ(PlayerPrefSave::Gold(), 506);
    backend->AnswerAll();
    EXPECT_EQ(backend->balances["CN"], 506);
    EXPECT_EQ(PlayerPrefSave::Gold(), 506);
}

TEST_F(PlayfabManagerTest, TitleDataOverwritesOnlyTheLevelRowsItHas) {
    // Rows replace the table from the top, and those the data lacks keep their values. The list is
    // checked as a whole before anything is written: in the last case the first row is valid, yet
    // 10 stays because the second row has a need of 0. Missing data is normal and silent, while
    // data that can't be used is warned about once.
    const struct {
        const char* name;
        GameBackend::TitleData data;
        std::vector<float> expected;
        int warnings;
    } cases[] = {
        {"no data", std::nullopt, {10, 20, 30, 40}, 0},
        {"no ExpValues", GameBackend::TitleData{{{"Other", "1"}}}, {10, 20, 30, 40}, 0},
        {"two rows",
         GameBackend::TitleData{{{"ExpValues", R"([{"Level":1,"ExpNeed":11},{"Level":2,"ExpNeed":22}])"}}},
         {11, 22, 30, 40},
         0},
        {"more rows than the table",
         GameBackend::TitleData{{{"ExpValues", R"([{"Level":1,"ExpNeed":1},{"Level":2,"ExpNeed":2},
            {"Level":3,"ExpNeed":3},{"Level":4,"ExpNeed":4},{"Level":5,"ExpNeed":5}])"}}},
         {1, 2, 3, 4},
         0},
        {"not JSON", GameBackend::TitleData{{{"ExpValues", "[{"}}}, {10, 20, 30, 40}, 1},
        {"a zero need",
         GameBackend::TitleData{{{"ExpValues", R"([{"Level":1,"ExpNeed":5},{"Level":2,"ExpNeed":0}])"}}},
         {10, 20, 30, 40},
         1},
    };
    for (const auto& c : cases) {
        titleData = c.data;
        expNeeds = {10, 20, 30, 40};
        // Makes Run start from the fixture's balances, so no case inherits the account of the one
        // before.
        backend = nullptr;
        Run();
        hm::test::LogCapture log;
        LogIn();
        EXPECT_EQ(expNeeds, c.expected) << c.name;
        EXPECT_EQ(log.Count("ExpValues"), c.warnings) << c.name << "\n" << log.All();
    }
}

TEST_F(PlayfabManagerTest, ChangesMadeWhileTheLoginFailedWaitInTheSaveForTheNextRun) {
    hm::test::LogCapture log;
    backend->FailNext(BackendError::Kind::Unavailable, "connection refused");
    EXPECT_EQ(log.Count("(Playfab) Error", "connection refused"), 1);
    ui->ChangeGold(30, true);
    ui->ChangeGem(-2, true);
    playfab->AddLevel();
    // Five seconds with no second login request: a failed login isn't retried within the run.
    RunFor(5.f);
    EXPECT_EQ(backend->requests, Lines{"login"}) << "nothing is sent without a login";
    EXPECT_FALSE(playfab->inventoryReceived);

    Run();
    LogIn();
    // What was saved goes out first, coins, then gems, then levels, and only then is the inventory
    // read. An earlier read would bring in balances without these changes.
    EXPECT_EQ(backend->requests, (Lines{"login", "title", "+CN 30", "-RB 2", "+LV 1", "inventory"}));
    EXPECT_EQ(PlayerPrefSave::Gold(), 530);
    EXPECT_EQ(PlayerPrefSave::Gem(), 18);
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 4);
    EXPECT_EQ(playfab->PendingCoins(), 0);
}

TEST_F(PlayfabManagerTest, ANewAccountTakesTheDevicesBalances) {
    // Without this, Run would copy the account that SetUp created and ignore both the zero
    // balances and the false passed below.
    backend = nullptr;
    server = {{"CN", 0}, {"RB", 0}, {"LV", 0}};
    PlayerPrefSave::SetGold(1234.5);
    PlayerPrefSave::SetGem(17);
    PlayerPrefSave::SetLevelCurrent(5);
    Run(false);
    LogIn();
    // Balances are sent as additions to an account at zero, so they equal the device's amounts,
    // with 1234.5 cut to 1234.
    EXPECT_EQ(backend->requests, (Lines{"login", "title", "+CN 1234", "+RB 17", "+LV 5", "inventory"}));
    EXPECT_EQ(PlayerPrefSave::Gold(), 1234);
    EXPECT_EQ(PlayerPrefSave::Gem(), 17);
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 5);
}

TEST_F(PlayfabManagerTest, AnUnavailableBackendGetsTheChangeAgainLaterARefusalDropsIt) {
    LogIn();
    backend->requests.clear();
    hm::test::LogCapture log;
    ui->ChangeGold(25, true);
    backend->FailNext(BackendError::Kind::Unavailable, "timed out");
    Step();
    EXPECT_TRUE(backend->waiting.empty()) << "not at once";
    // The retry comes after a delay of more than one frame but within a second and a half.
    RunFor(1.5f);
    EXPECT_EQ(backend->Waiting(), Lines{"+CN 25"});
    backend->AnswerAll();
    EXPECT_EQ(backend->balances["CN"], 525);

    backend->requests.clear();
    backend->balances["CN"] = 100;  // spent elsewhere: the device thinks it is richer
    ui->ChangeGold(-1000, true);
    backend->AnswerAll();
    EXPECT_EQ(backend->requests, (Lines{"-CN 1000", "inventory"}));
    EXPECT_EQ(log.Count("refused", "-1000 CN"), 1) << log.All();
    // The refused amount is forgotten rather than kept for a retry, which leaves the following
    // read free to set the save to the account's 100.
    EXPECT_EQ(playfab->PendingCoins(), 0);
    EXPECT_EQ(PlayerPrefSave::Gold(), 100) << "the account's balance comes back";
}

// A timeout after the server applied a change: it is sent again as it was, under its id, in this
// run and after a restart, and what changed meanwhile goes as a change of its own.
TEST_F(PlayfabManagerTest, AChangeWhoseAnswerWasLostIsSentAgainAsItWasAndAppliedOnce) {
    LogIn();
    backend->requests.clear();
    ui->ChangeGold(25, true);
    backend->LoseAnswerOfNext();
    EXPECT_EQ(backend->balances["CN"], 525) << "the server did it";
    // Must not be merged into the unanswered 25. Sent as 30 under the old id, the 5 would be lost
    // as already applied; under a new id, the 25 would count twice.
    ui->ChangeGold(5, true);
    RunFor(1.5f);
    ASSERT_EQ(backend->Waiting(), Lines{"+CN 25"});
    backend->LoseAnswerOfNext();
    // A copy, because Run destroys the backend that owns the list. The new backend's list holds
    // only the ids of its own run.
    const std::vector<std::string> firstRun = backend->changeIds;
    ASSERT_EQ(firstRun.size(), 2u);
    EXPECT_FALSE(firstRun[0].empty());
    EXPECT_EQ(firstRun[1], firstRun[0]);

    Run();
    LogIn();
    EXPECT_EQ(backend->requests, (Lines{"login", "title", "+CN 25", "+CN 5", "inventory"}));
    ASSERT_EQ(backend->changeIds.size(), 2u);
    EXPECT_EQ(backend->changeIds[0], firstRun[0]);
    EXPECT_NE(backend->changeIds[1], firstRun[0]);
    // 500 + 25 + 5. The 25 was requested three times under one id and applied once.
    EXPECT_EQ(backend->balances["CN"], 530);
    EXPECT_EQ(PlayerPrefSave::Gold(), 530);
    EXPECT_EQ(playfab->PendingCoins(), 0);
}

TEST_F(PlayfabManagerTest, AnUnreadableSavedChangeInFlightIsSentAnewAndNamed) {
    LogIn();
    ui->ChangeGold(25, true);
    backend->FailNext(BackendError::Kind::Unavailable, "timed out");
    // Replaces the saved record of the change in flight while it is still unanswered, with a value
    // the next run can't read.
    KeyValueStore::Main()->SetString("BackendSentCN", "25");
    hm::test::LogCapture log;
    Run();
    // Logged before the login, so the record is read as the run starts.
    EXPECT_EQ(log.Count("BackendSentCN"), 1) << log.All();
    LogIn();
    // The amount still owed survives the loss of the record. The failed request was never applied,
    // so sending it anew gives 500 + 25.
    EXPECT_EQ(backend->balances["CN"], 525) << "the pending change is not lost";
    EXPECT_EQ(playfab->PendingCoins(), 0);
}

TEST_F(PlayfabManagerTest, UpdateCoinsSendsWhatChangedWithoutTheBackendFlag) {
    LogIn();
    backend->requests.clear();
    // With false the change reaches only the save, and the backend hears of it when UpdateCoins is
    // called.
    ui->ChangeGold(-300, false);  // a plot's payment
    ui->ChangeGold(40, true);     // a sale meanwhile, mirrored on its own
    playfab->UpdateCoins();
    backend->AnswerAll();
    // The two stay separate requests. The 40 already on its way isn't counted again in the 300,
    // and 500 + 40 - 300 leaves 240 on both sides.
    EXPECT_EQ(backend->requests, (Lines{"+CN 40", "-CN 300", "inventory"}));
    EXPECT_EQ(backend->balances["CN"], 240);
    EXPECT_EQ(PlayerPrefSave::Gold(), 240);

    // One the plot forgot to report is found at the next read-back instead of being undone by it.
    backend->requests.clear();
    ui->ChangeGold(-100, false);
    ui->ChangeGem(1, true);
    backend->AnswerAll();
    // The gem change causes the first read, which reports 240 coins against the device's 140. The
    // missing 100 is sent and a second read confirms it.
    EXPECT_EQ(backend->requests, (Lines{"+RB 1", "inventory", "-CN 100", "inventory"}));
    EXPECT_EQ(backend->balances["CN"], 140);
    EXPECT_EQ(PlayerPrefSave::Gold(), 140);
}

}  // namespace
