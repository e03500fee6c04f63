#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SceneController.h"
#include "tests/game/farm/FieldFixture.h"

namespace hm::test {
namespace {

// A visit to the rooms unloads the farm and rebuilds it on return from the saved keys; the time
// away counts from the moment the farm was left, whatever happens in the rooms meanwhile.
class RoomVisitTest : public FieldTest {
protected:
    ~RoomVisitTest() override { GameStateManager::ResetState(); }

    void LeaveForTheRooms() {
        GameStateManager::SceneFarm(nullptr);
        GameStateManager::SceneDecoRoom(nullptr);
        Destroy(field->gameObject());
        Destroy(farmer);
        world->UnloadSceneAsync(SceneController::kFarmScene);
        Step(2);
    }
    void BackToTheFarm() {
        GameStateManager::SceneFarm(nullptr);
        world->LoadSceneAsync(SceneController::kFarmScene);
        Step();
        MakeFarmer();
        MakeField({{"idProduct", 1}});
    }
    void WallClockAt(int64_t seconds) { WallClock::SetOffsetSeconds(seconds); }
};

// The crop has 60 s to go when the farmer goes in; the game is paused in the rooms 50 s later and
// resumed; back on the farm at 60 s the crop is ripe.
TEST_F(RoomVisitTest, ACropGrowingThroughAVisitWithAPauseRipensOnTime) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    MakeFarmer();
    MakeField({{"idProduct", 1}});  // 100 s
    SowAll();
    RunFor(40.f);
    ASSERT_EQ(field->currentStatus, StatusField::growing);
    ASSERT_NEAR(field->time, 60.f, 1.f);
    LeaveForTheRooms();
    WallClockAt(50);
    world->ApplicationPause(true);
    world->ApplicationPause(false);
    WallClockAt(61);
    BackToTheFarm();
    EXPECT_EQ(field->currentStatus, StatusField::havest);
}

TEST_F(RoomVisitTest, AShortVisitLeavesTheRestOfTheGrowth) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    MakeFarmer();
    MakeField({{"idProduct", 1}});
    SowAll();
    RunFor(40.f);
    const float left = field->time;
    LeaveForTheRooms();
    WallClockAt(20);
    world->ApplicationPause(true);
    world->ApplicationPause(false);
    WallClockAt(30);
    BackToTheFarm();
    EXPECT_EQ(field->currentStatus, StatusField::growing);
    EXPECT_NEAR(field->time, left - 30.f, 1.f);
    RunFor(left - 30.f + 1.5f);
    EXPECT_EQ(field->currentStatus, StatusField::havest);
}

}  // namespace
}  // namespace hm::test
