/*
 * Walks a farmer in and out of the zone before a house door and checks when he is taken into the
 * decor rooms. The current mission id decides: at 7 nothing happens, at 8 the step in is counted
 * as a mission and the state change follows about a second later, at 9 the state changes at once.
 * These tests set the id before Build, so the house starts out with it. Entries are counted from
 * recorded game states, missions from the fixture's bus; the last test instead posts names and
 * watches the farm camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/MainHouse.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/prefabs/MainHousePrefab.h"
#include "tests/game/farm/FieldFixture.h"

namespace hm::test {
namespace {

struct StateRecorder {
    std::vector<GameState> states;
    void On(GameState current, GameState, Object*) { states.push_back(current); }
    // Binds afresh on each call, so the delegate given to Remove is not the one given to Add but
    // one bound to the same object and method.
    GameStateManager::StateDelegate Handler() {
        return GameStateManager::StateDelegate::Bind<&StateRecorder::On>(this);
    }
};

// The house at (10, 0, 12) faces the farmer of FieldTest; the circle before its door is at
// z = 7.6, its zone spans z 6.4 to 8.8.
class MainHouseTest : public FieldTest {
protected:
    static constexpr glm::vec3 kDoor{10.f, 0.f, 7.6f};
    static constexpr glm::vec3 kAway{10.f, 0.f, 2.f};

    MainHouseTest() { GameStateManager::OnStateChanged.Add(recorder.Handler()); }
    // OnStateChanged is static and outlives the fixture, so the handler has to go while `recorder`
    // still exists; otherwise the next state change would call into a destroyed object.
    ~MainHouseTest() override {
        GameStateManager::OnStateChanged.Remove(recorder.Handler());
        GameStateManager::ResetState();
    }
    void Build() {
        MakeFarmer();
        house = Template(MainHousePrefab::kName, &MainHousePrefab::Build,
                         {{"name", "MainHouse"}, {"position", {10, 0, 12}}})
                    .Instantiate()
                    ->GetComponent<MainHouse>();
        Step();
    }
    bool CircleShown() const { return house->objCircle->gameObject()->activeSelf(); }
    // Counts only the changes to SceneDecorRoom, so a second entry shows as 2 even if other states
    // came between.
    int Entries() const {
        int n = 0;
        for (GameState s : recorder.states) n += s == GameState::SceneDecorRoom;
        return n;
    }

    StateRecorder recorder;
    MainHouse* house = nullptr;
};

TEST_F(MainHouseTest, TheDoorStaysShutThroughTheTutorialUntilItsLastMission) {
    PlayerPrefSave::SetIdMissionCurrent(7);
    Build();
    EXPECT_FALSE(CircleShown());
    WalkTo(kDoor);
    // Longer than the one-second delay of mission 8, so a late entry would be caught too.
    RunFor(1.5f);
    EXPECT_EQ(Entries(), 0);
    EXPECT_EQ(bus->MissionCount(8), 0);
    EXPECT_TRUE(bus->missions.empty());
    EXPECT_FLOAT_EQ(house->objCircle->localScale().x, 1.f);
}

// Mission 8 is counted on stepping in, and the rooms load a second later; stepping out and in
// again meanwhile goes in only once. The farmer's body (radius 0.5) reaches the zone from z 5.9.
TEST_F(MainHouseTest, AtTheLastMissionWalkingInCountsItThenGoesInASecondLater) {
    PlayerPrefSave::SetIdMissionCurrent(8);
    Build();
    EXPECT_TRUE(CircleShown());
    // 5.5 + 0.5 = 6.0 stays short of the zone edge at 6.4, while 6.3 + 0.5 = 6.8 is past it.
    WalkTo({10.f, 0.f, 5.5f});
    ASSERT_TRUE(bus->missions.empty());
    WalkTo({10.f, 0.f, 6.3f});
    ASSERT_EQ(bus->missions.size(), 1u);
    EXPECT_EQ(bus->missions[0].id, 8);
    EXPECT_EQ(bus->missions[0].count, 1);
    WalkTo({10.f, 0.f, 5.5f});
    WalkTo({10.f, 0.f, 6.3f});  // about 0.65 s after the first step in
    EXPECT_EQ(bus->missions.size(), 1u);
    EXPECT_EQ(Entries(), 0);
    // About 0.35 s of the first second is left, so 0.5 s is enough. Had the second step in started
    // the delay anew, this would time out.
    EXPECT_TRUE(world->RunUntil([&] { return Entries() > 0; }, 0.5f, kFrame));
    // Leaves time for an entry started by the second step in, which would make the count 2.
    RunFor(1.5f);
    EXPECT_EQ(Entries(), 1);
    EXPECT_FLOAT_EQ(house->objCircle->localScale().x, MainHouse::kCircleGrow);
}

TEST_F(MainHouseTest, AfterTheTutorialTheDoorLeadsInAtOnce) {
    PlayerPrefSave::SetIdMissionCurrent(9);
    Build();
    EXPECT_TRUE(CircleShown());
    WalkTo(kDoor);
    Step();
    EXPECT_EQ(Entries(), 1);
    EXPECT_TRUE(bus->missions.empty());
    WalkTo(kAway);
    // Gives the circle time to shrink back to scale 1 after the farmer has left.
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(house->objCircle->localScale().x, 1.f);
}

// A level-up that names the house turns the farm camera to it; another name leaves it be.
TEST_F(MainHouseTest, ItsNameTurnsTheFarmCameraToTheHouse) {
    Build();
    auto* director = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build)
                         .Instantiate()
                         ->GetComponent<CameraOverview>();
    Step();
    // One letter short, one too many and another house: only the whole name may match.
    for (const char* other : {"MainHous", "MainHouse2", "OderHouse"}) {
        Observer::EventDispatcher::Instance()->PostEvent<EventID::ViewCameraFollowName>(std::string(other));
        EXPECT_FALSE(director->IsTutorialRunning()) << other;
    }
    Observer::EventDispatcher::Instance()->PostEvent<EventID::ViewCameraFollowName>(std::string("MainHouse"));
    EXPECT_TRUE(director->IsTutorialRunning());
    RunFor(1.1f);
    EXPECT_NEAR(glm::distance(director->posCameraFollow->position(), house->transform()->position()), 0.f,
                1e-4f);
}

}  // namespace
}  // namespace hm::test
