/*
 * Checks how UIController changes gold, gems and stock, tells listeners and the backend, and
 * records the moment the farm is left. The fixture puts a recording backend, a listening Hud and
 * the controller into a test world on top of an in-memory store. A change goes through the
 * controller into PlayerPrefSave, then shows up as a line in the Hud's list and, where asked for,
 * as a line in the backend's list. The later tests drive the world's scenes and pause or quit
 * signals and move the wall clock by an offset. That offset and the game state are reached through
 * static calls, so the tests set them back before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/InvariantText.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/services/PlayfabManager.h"
#include "tests/support/WorldTest.h"

using namespace hm;
using hm::Observer::EventDispatcher;

namespace {

// Logged in, and writing down every request instead of sending it.
class RecordingPlayfab : public PlayfabManager {
public:
    // One line per request in call order. The sign comes from the method called and the number
    // from its argument, so "-coins 500" means SubstractCoins was called with a positive 500.
    std::vector<std::string> sent;
    bool IsLoggedIn() const override { return true; }
    void AddCoins(int amount) override { sent.push_back("+coins " + std::to_string(amount)); }
    void SubstractCoins(int amount) override { sent.push_back("-coins " + std::to_string(amount)); }
    void AddGems(int amount) override { sent.push_back("+gems " + std::to_string(amount)); }
    void SubstractGems(int amount) override { sent.push_back("-gems " + std::to_string(amount)); }
};

class Hud : public Component {
public:
    // One line per event in the order of arrival, so tests can check both the number of
    // notifications and their sequence.
    std::vector<std::string> heard;
    void OnEnable() override {
        auto* bus = EventDispatcher::Instance();
        bus->RegisterListener<EventID::OnChangeGold, &Hud::Gold>(this);
        bus->RegisterListener<EventID::OnChangeGem, &Hud::Gem>(this);
        bus->RegisterListener<EventID::OnChangeProduct, &Hud::Product>(this);
    }
    // Reads the balance while the event is being handled. The recorded text therefore proves that
    // the new balance was stored before listeners were told.
    void Gold() { heard.push_back("gold " + InvariantText::FormatDouble(PlayerPrefSave::Gold())); }
    void Gem() { heard.push_back("gem"); }
    void Product() { heard.push_back("product"); }
};

class UIControllerTest : public hm::test::WorldTest {
protected:
    void SetUp() override {
        backend = GameObject::Create("PlayfabManager")->AddComponent<RecordingPlayfab>();
        hud = GameObject::Create("Hud")->AddComponent<Hud>();
        ui = GameObject::Create("UIController")->AddComponent<UIController>();
    }

    // Made anew with each fixture and ready before SetUp runs, so each test begins with default
    // balances: 400 gold and 10 gems, as the expected results below show.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    RecordingPlayfab* backend = nullptr;
    Hud* hud = nullptr;
    UIController* ui = nullptr;
};

using Lines = std::vector<std::string>;

// 200 - 500 would be -300, so the stored balance stops at 0. The backend is still told 500, the
// change asked for, and not the 200 that could be taken.
TEST_F(UIControllerTest, SpendingMoreThanTheBalanceClampsLocallyAndSendsTheWholeChange) {
    PlayerPrefSave::SetGold(200);
    ui->ChangeGold(-500, true);
    EXPECT_EQ(PlayerPrefSave::Gold(), 0);
    EXPECT_EQ(backend->sent, (Lines{"-coins 500"}));
    EXPECT_EQ(hud->heard, (Lines{"gold 0"}));
}

TEST_F(UIControllerTest, BackendGetsWholeCoinsOnly) {
    struct Case {
        double change;
        bool playfab;
        Lines sent;
    };
    // Fractions are cut toward zero for the backend: 12.7 sends 12 and -2.5 sends 2, while 0.4
    // still sends a request for 0. A change of exactly 0, or one with the flag off, sends nothing.
    // An amount too big for an int is held at 2147483647.
    const std::vector<Case> cases = {
        {12.7, true, {"+coins 12"}},
        {0.4, true, {"+coins 0"}},
        {-2.5, true, {"-coins 2"}},
        {0, true, {}},
        {75, false, {}},
        {3e12, true, {"+coins 2147483647"}},
    };
    for (const Case& c : cases) {
        backend->sent.clear();
        // The balance runs on from case to case (400, 412.7, 413.1, 410.6 and so on), so each
        // expectation starts from the value just before the change. The local balance keeps the
        // fraction the backend does not see.
        const double before = PlayerPrefSave::Gold();
        ui->ChangeGold(c.change, c.playfab);
        EXPECT_EQ(backend->sent, c.sent) << c.change;
        EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), std::max(0.0, before + c.change)) << c.change;
    }
    // Listeners hear of each case once, including the change of 0 and the one kept from the
    // backend.
    EXPECT_EQ(hud->heard.size(), cases.size());
}

TEST_F(UIControllerTest, GemsTheSameWay) {
    // Starts from 10 gems, so taking 15 is clamped to 0. Adding 7.9 is then stored in full but
    // sent as 7, and the final 0 notifies listeners without a request.
    ui->ChangeGem(-15, true);
    EXPECT_EQ(PlayerPrefSave::Gem(), 0);
    ui->ChangeGem(7.9, true);
    ui->ChangeGem(0, true);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 7.9);
    EXPECT_EQ(backend->sent, (Lines{"-gems 15", "+gems 7"}));
    EXPECT_EQ(hud->heard, (Lines{"gem", "gem", "gem"}));
}

TEST_F(UIControllerTest, NoBackendSendsNothing) {
    // Removes the backend after the controller was created. Changes that ask for a request must
    // still work locally: 400 + 10 = 410 gold and 10 - 1 = 9 gems.
    DestroyImmediate(backend->gameObject());
    ui->ChangeGold(10, true);
    ui->ChangeGem(-1, true);
    EXPECT_EQ(PlayerPrefSave::Gold(), 410);
    EXPECT_EQ(PlayerPrefSave::Gem(), 9);
}

// Unlike the balances, stock may go below zero: 0 + 3 - 5 = -2. Each of the two changes notifies
// once.
TEST_F(UIControllerTest, StockChangesAreNotClamped) {
    ui->ChangeProduct(4, 3);
    ui->ChangeProduct(4, -5);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(4), -2);
    EXPECT_EQ(hud->heard, (Lines{"product", "product"}));
}

TEST_F(UIControllerTest, FirstFrameRefreshesStockThenBalancesAfterFourAndAHalfSeconds) {
    Step();
    EXPECT_TRUE(store->HasKey("TotalProduct0"));
    EXPECT_EQ(hud->heard, (Lines{"product"}));
    // 4.4 seconds stay short of the delay and 0.2 more go past it, so the two runs enclose the 4.5
    // second mark without depending on the exact frame.
    RunFor(4.4f);
    EXPECT_EQ(hud->heard.size(), 1u);
    RunFor(0.2f);
    EXPECT_EQ(hud->heard, (Lines{"product", "gold 400", "gem"}));
    // The delayed refresh announces the balances to listeners but is no change of balance, so the
    // backend must hear nothing. The default gold is written to the store as text along the way.
    EXPECT_TRUE(backend->sent.empty());
    EXPECT_EQ(store->GetString("Gold"), "400");
}

// Only a farm that has loaded has caught up to the moment of a pause or quit; before it loads
// (the boot screen) or after it was left (the rooms), the moment it was left must stay.
TEST_F(UIControllerTest, PauseAndQuitRecordTheMomentOfLeavingTheFarm) {
    world->ApplicationPause(true);
    world->ApplicationQuit();
    EXPECT_EQ(PlayerPrefSave::TimeExit(), "");
    // An empty scene is enough, since the controller's rule depends on the farm being loaded and
    // not on what it holds. The load is asynchronous and needs the step below to finish.
    world->RegisterScene(SceneController::kFarmScene, "Farm", [](Scene&) {});
    world->LoadSceneAsync(SceneController::kFarmScene);
    Step();
    // This is the resume signal. It must not record a moment, even though the farm is now loaded.
    world->ApplicationPause(false);
    EXPECT_EQ(PlayerPrefSave::TimeExit(), "");
    world->ApplicationPause(true);
    const auto paused = WallClock::Parse(PlayerPrefSave::TimeExit());
    ASSERT_TRUE(paused);
    EXPECT_NEAR(double(WallClock::Now() - *paused), 0, 1);
    // Moves the clock on by an hour, so a moment written by the quit can be told from the one
    // written by the pause.
    WallClock::SetOffsetSeconds(3600);
    world->ApplicationQuit();
    const auto quit = WallClock::Parse(PlayerPrefSave::TimeExit());
    ASSERT_TRUE(quit);
    EXPECT_NEAR(double(*quit - *paused), 3600, 1);

    // Off to the rooms: the farm is unloaded, and a pause or quit there keeps the moment it was left.
    GameStateManager::SceneDecoRoom(nullptr);
    // Unloading is asynchronous too; the steps let it finish before the next pause, which would
    // otherwise still find a farm.
    world->UnloadSceneAsync(SceneController::kFarmScene);
    Step(2);
    const std::string left = PlayerPrefSave::TimeExit();
    // Another 50 seconds on from the earlier offset, so a wrong write by the pause or quit would
    // change the text compared below.
    WallClock::SetOffsetSeconds(3650);
    world->ApplicationPause(true);
    world->ApplicationQuit();
    // The offset is static state and would shift the time seen by later tests.
    WallClock::SetOffsetSeconds(0);
    EXPECT_EQ(PlayerPrefSave::TimeExit(), left);
    GameStateManager::ResetState();
}

// The farm is rebuilt after a visit to the room and catches up from TimeExit: it must be the
// moment the farm was left, not the last time the game was closed an hour before.
TEST_F(UIControllerTest, LeavingTheFarmForTheRoomRecordsTheMoment) {
    // Stores a leaving moment one hour old, then brings the clock back to the present. An
    // untouched value would miss the one second tolerance below by 3600 seconds.
    WallClock::SetOffsetSeconds(-3600);
    PlayerPrefSave::SetTimeExit(PlayerPrefSave::CurrentDateTimeText());
    WallClock::SetOffsetSeconds(0);
    GameStateManager::SceneFarm(nullptr);
    // Read after entering the farm, so that the difference checked at the end can only come from
    // the steps that follow.
    const std::string before = PlayerPrefSave::TimeExit();
    GameStateManager::SceneDecoRoom(nullptr);
    const auto left = WallClock::Parse(PlayerPrefSave::TimeExit());
    ASSERT_TRUE(left);
    EXPECT_NEAR(double(WallClock::Now() - *left), 0, 1);
    // Coming back to the farm keeps it: the farm catches up from there.
    GameStateManager::SceneFarm(nullptr);
    EXPECT_EQ(WallClock::Parse(PlayerPrefSave::TimeExit()), left);
    EXPECT_NE(PlayerPrefSave::TimeExit(), before);
    GameStateManager::ResetState();
}

}  // namespace
