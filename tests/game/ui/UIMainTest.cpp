/*
 * Checks the main interface of the game: its balance counters, which groups of buttons show in
 * which scene and mission, and what its buttons set off. The tests change saved values or the game
 * state, then post an event, call a method or click a button found by its path. They compare the
 * active flags of a whole group at once, so a single wrong object fails the test. Visibility
 * depends on saved values and state at the moment of the event, which is why these are set before
 * it is posted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/MessageUIAction.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/ui/BaseUI.h"
#include "tests/game/progression/ProgressionTest.h"

namespace hm::test {
namespace {

class Hud : public ProgressionTest {
protected:
    // Paths are relative to the interface's root, and a path that does not exist gives null. The
    // callers here dereference the result directly, so their paths must match the prefab.
    GameObject* Part(const char* path) const {
        Transform* t = ui.hud->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Reads each object's own flag, not whether its parents are active, in the order of the group.
    static std::vector<bool> Active(const std::vector<Ref<GameObject>>& group) {
        std::vector<bool> out;
        for (const Ref<GameObject>& o : group) out.push_back(o->activeSelf());
        return out;
    }
    static void SetActive(const std::vector<Ref<GameObject>>& group, bool active) {
        for (const Ref<GameObject>& o : group) o->SetActive(active);
    }
    static std::vector<bool> All(size_t n, bool v) { return std::vector<bool>(n, v); }
    void Loading(bool show) {
        Observer::EventDispatcher::Instance()->PostEvent<EventID::OnShowLoading>(MessageUILoading{show, 0.f});
    }
    void Click(const char* path) { Part(path)->GetComponent<Button>()->Click(); }
};

TEST_F(Hud, CountersShowTheSavedBalancesInShortForm) {
    EXPECT_EQ(ui.hud->txtGold->text, "400");
    EXPECT_EQ(ui.hud->txtGem->text, "10");
    struct Case {
        double amount;
        const char* shown;
    };
    // Decimals are cut, not rounded (999.9 gives "999"), and thousands use a comma with one
    // decimal (1500 gives "1,5K") until the figure has three digits (123456 gives "123K").
    for (const Case& c : {Case{999, "999"}, Case{999.9, "999"}, Case{1500, "1,5K"}, Case{123456, "123K"},
                          Case{2000000, "2M"}}) {
        PlayerPrefSave::SetGold(c.amount);
        PlayerPrefSave::SetGem(c.amount);
        // The event's parameter is never read: the saved balance is the truth.
        Observer::EventDispatcher::Instance()->PostEvent<EventID::OnChangeGold>();
        EXPECT_EQ(ui.hud->txtGold->text, c.shown);
        // The gem counter is refreshed by calling its handler directly, where the gold counter
        // above goes through the dispatcher.
        ui.hud->OnChangeGem();
        EXPECT_EQ(ui.hud->txtGem->text, c.shown);
    }
}

TEST_F(Hud, PaymentsThroughTheControllerRefreshTheCounters) {
    controller->ChangeGold(-150, true);
    // 10 + 1240 = 1250, shown as "1,2K" because the second decimal is dropped.
    controller->ChangeGem(1240, true);
    EXPECT_EQ(ui.hud->txtGold->text, "250");
    EXPECT_EQ(ui.hud->txtGem->text, "1,2K");
}

TEST_F(Hud, TheInterfaceControllerHoldsTheHud) {
    EXPECT_EQ(controller->UIMain.Get(), ui.hud);
}

TEST_F(Hud, FarmPanelsHideTheirControlsFromMissionFive) {
    const size_t n = ui.hud->OffUIMachine.size();
    // With an empty group the comparisons below would hold without proving anything.
    ASSERT_GT(n, 0u);
    // Mission 4 is the last one for which a request to hide has no effect; 5 is the first that
    // obeys it.
    PlayerPrefSave::SetIdMissionCurrent(4);
    ui.hud->OnOffUIMachine(false);
    EXPECT_EQ(Active(ui.hud->OffUIMachine), All(n, true));

    PlayerPrefSave::SetIdMissionCurrent(5);
    ui.hud->OnOffUIMachine(false);
    EXPECT_EQ(Active(ui.hud->OffUIMachine), All(n, false));
    ui.hud->OnOffUIMachine(true);
    EXPECT_EQ(Active(ui.hud->OffUIMachine), All(n, true));
}

TEST_F(Hud, ALoadingScreenHidesTheButtonsAndItsEndRevealsTheScenesOwn) {
    const size_t n = ui.hud->AllButtonUI.size();
    // The end of a loading that never began must leave the buttons as they were.
    Loading(false);
    EXPECT_EQ(Active(ui.hud->AllButtonUI), All(n, true));
    Loading(true);
    EXPECT_EQ(Active(ui.hud->AllButtonUI), All(n, false));

    // Outside the farm and the room the end of a loading changes nothing.
    GameStateManager::LoadMain(nullptr);
    EndLoading();
    EXPECT_EQ(Active(ui.hud->AllButtonUI), All(n, false));

    // The state must be the farm before the loading ends, because the end event picks the groups
    // to reveal by the current state.
    GameStateManager::SceneFarm(nullptr);
    EndLoading();
    EXPECT_EQ(Active(ui.hud->UIFarm), All(ui.hud->UIFarm.size(), true));
    EXPECT_EQ(Active(ui.hud->AllButtonUI), All(n, true));
}

TEST_F(Hud, LoadingIntoTheRoomShowsOnlyTheRoomsControls) {
    Loading(true);
    // The farm's controls are switched off beforehand, so finding them active later would mean
    // that the room's loading had turned them on.
    SetActive(ui.hud->UIFarm, false);
    GameStateManager::SceneDecoRoom(nullptr);
    EndLoading();
    EXPECT_EQ(Active(ui.hud->UIDecor), All(ui.hud->UIDecor.size(), true));
    EXPECT_FALSE(Part("FarmLeft")->activeSelf());
    EXPECT_FALSE(Part("FarmRight")->activeSelf());
}

TEST_F(Hud, TutorialControlsShowOnlyAfterTheLastMission) {
    const size_t n = ui.hud->AllUITutorial.size();
    ASSERT_GT(n, 0u);
    GameStateManager::SceneFarm(nullptr);
    // 0 and 8 are the ends of the range in which the tutorial still runs; both must hide the
    // group.
    for (int mission : {0, 8}) {
        PlayerPrefSave::SetIdMissionCurrent(mission);
        EndLoading();
        EXPECT_EQ(Active(ui.hud->AllUITutorial), All(n, false)) << mission;
    }
    PlayerPrefSave::SetIdMissionCurrent(9);
    // No loading ends here: the tutorial event alone makes the interface read the mission again.
    Observer::EventDispatcher::Instance()->PostEvent<EventID::OnChangeTutorial>();
    EXPECT_EQ(Active(ui.hud->AllUITutorial), All(n, true));
}

TEST_F(Hud, NewStockLightsTheStorageDot) {
    GameObject* dot = ui.hud->iconNotiStorage.Get();
    ASSERT_TRUE(dot);
    // Switched off first, so that a lit dot can come from the stock change alone.
    dot->SetActive(false);
    controller->ChangeProduct(2, 1);
    EXPECT_TRUE(dot->activeSelf());
}

TEST_F(Hud, TheCustomerPanelHidesAndShowsTheHud) {
    EXPECT_TRUE(ui.hud->popup->IsShown());
    Observer::EventDispatcher::Instance()->PostEvent<EventID::OnChangeMainUI>(false);
    EXPECT_FALSE(ui.hud->popup->IsShown());
    Observer::EventDispatcher::Instance()->PostEvent<EventID::OnChangeMainUI>(true);
    EXPECT_TRUE(ui.hud->popup->IsShown());
}

// Listens for the action panel's messages.
class ActionLog : public Component {
public:
    std::vector<bool> shows;
    void OnEnable() override {
        Observer::EventDispatcher::Instance()->RegisterListener<EventID::OnShowUIAction, &ActionLog::Heard>(
            this);
    }
    void Heard(const MessageUIAction& m) { shows.push_back(m.isShow); }
};

TEST_F(Hud, TheDecorationButtonClosesTheActionPanelAndGoesToTheRoom) {
    // The listener has to exist before the click, since it records messages as they are posted.
    auto* actions = GameObject::Create("ActionLog")->AddComponent<ActionLog>();
    GameStateManager::SceneFarm(nullptr);
    Click("FarmRight/BtnDeco");
    // Comparing the whole list demands exactly one message, and that it asks for hiding.
    EXPECT_EQ(actions->shows, std::vector<bool>{false});
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::SceneDecorRoom);
}

TEST_F(Hud, TheZoomButtonWidensTheFarmCameraAndNarrowsItAgain) {
    auto* director = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build)
                         .Instantiate()
                         ->GetComponent<CameraOverview>();
    Step();
    Click("FarmRight/BtnZoom");
    // The click sets the target at once, while the camera's own field of view moves there over the
    // following frames; hence the 1.5 s before it is compared.
    EXPECT_EQ(director->targetFov, CameraOverview::kFovWide);
    RunFor(1.5f);
    EXPECT_NEAR(director->mainCam->fieldOfView, CameraOverview::kFovWide, 0.01f);
    Click("FarmRight/BtnZoom");
    EXPECT_EQ(director->targetFov, CameraOverview::kFovNormal);
}

TEST_F(Hud, DeveloperButtonsAreHiddenAndDoNothingWithoutTestData) {
    EXPECT_FALSE(Part("Test")->activeSelf());
    // The methods are called directly because their buttons are hidden. The balances expected
    // below are the starting ones: no experience, 400 gold and 10 gems.
    ui.hud->TestExp();
    ui.hud->TestGold();
    ui.hud->TestGem();
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 0.f);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 400.0);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 10.0);
}

class HudWithTestData : public Hud {
protected:
    // The flag that makes the Test group visible and lets its buttons work; the rest of the
    // fixture is unchanged.
    void Configure(DataManager& tables) override { tables.testDataa = true; }
};

TEST_F(HudWithTestData, DeveloperButtonsGiveHalfALevelAndMoney) {
    ASSERT_TRUE(Part("Test")->activeSelf());
    Click("Test/BtnTestExp");
    // Half of the 100 that level 1 needs, so the second click reaches the need exactly and raises
    // the level.
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 50.f);
    Click("Test/BtnTestExp");
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 2);
    Click("Test/BtnTestGold");
    Click("Test/BtnTestGem");
    // Level 2 paid 50 gold and 3 gems on top.
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 400.0 + 50.0 + 10000.0);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 10.0 + 3.0 + 1000.0);
}

}  // namespace
}  // namespace hm::test
