/*
 * Follows the mission panel, the screen arrow and the world marker from the first mission to the
 * end of the tutorial. A test picks the current mission, ends the loading so the panel opens, then
 * posts progress or moves the farmer and steps a frame. Outcomes are read from the panel's texts,
 * the saved state and the coins sent to the backend. Several tests depend on the timing of a
 * completion: the panel hides after about half a second and returns about a second later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/MissionMarker.h"
#include "game/ui/BaseUI.h"
#include "tests/game/progression/ProgressionTest.h"

namespace hm::test {
namespace {

// Mission 0 needs 3, every later one 1; mission i pays 10 × (i + 1) gold. Target i stands at
// (3i, 0, 30) and its marker spot at (3i, 2, 31); the farmer starts at the origin.
class Missions : public ProgressionTest {
protected:
    UIMission* panel() const { return ui.mission; }
    RectTransform* arrow() const { return panel()->arrowRectTrans.Get(); }
    int CoinsSent() const {
        int n = 0;
        // rfind with position 0 tests for a prefix, and the resulting bool adds 0 or 1: "+coins
        // 10" counts, "+gems 3" does not.
        for (const std::string& s : backend->sent) n += s.rfind("+coins", 0) == 0;
        return n;
    }
    // The mission is saved before loading ends, because that event makes the panel show the
    // current one. The step then lets the arrow and the marker take their places.
    void StartAt(int mission) {
        PlayerPrefSave::SetIdMissionCurrent(mission);
        EndLoading();
        Step();
    }
    // The marker and the arrow are chosen during a frame, so moving the farmer shows no effect
    // until the step.
    void PlaceFarmer(glm::vec3 at) {
        manager->player->SetPosition(at);
        Step();
    }
};

TEST_F(Missions, ThreeMessagesCompleteTheMissionOnce) {
    StartAt(0);
    EXPECT_TRUE(panel()->IsShown());
    EXPECT_EQ(panel()->txtNumberOf->text, "0/3");
    EXPECT_EQ(panel()->txtDes->text, "Mission 0");
    EXPECT_EQ(panel()->txtReward->text, "10");

    PostMission(0);
    PostMission(0);
    EXPECT_EQ(panel()->txtNumberOf->text, "2/3");
    EXPECT_NEAR(panel()->imgFill->fillAmount, 2.f / 3.f, 1e-6f);
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 0);
    PostMission(0);
    // The panel still shows the finished mission's 3/3 while the save has already moved on to
    // mission 1.
    EXPECT_EQ(panel()->txtNumberOf->text, "3/3");
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 1);
    // A fresh save holds 400 gold, and mission 0 adds 10.
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 410.0);
    EXPECT_EQ(CoinsSent(), 1);
    // There is nothing to point at while the completion plays.
    EXPECT_FALSE(panel()->TargetPosition());

    // A fourth message for mission 0 is no longer for the current mission.
    PostMission(0);
    EXPECT_EQ(PlayerPrefSave::GetCountMission(0), 3);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 410.0);
    EXPECT_EQ(CoinsSent(), 1);
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 1);
}

// A count saved beyond the need (an older save, another writer) completes at its next step
// instead of counting on for ever.
TEST_F(Missions, ACountAlreadyPastTheNeedCompletesAtTheNextStep) {
    PlayerPrefSave::SetCountMission(0, 7);
    StartAt(0);
    // From 7 the count can never land on exactly 3, so completion has to accept anything at or
    // above the need.
    PostMission(0);
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 1);
    EXPECT_EQ(CoinsSent(), 1);
}

TEST_F(Missions, TheCompletedPanelTicksHidesAndComesBackWithTheNextMission) {
    StartAt(1);
    PostMission(1);
    EXPECT_EQ(panel()->txtDes->color, panel()->colorComplete);
    // The checks bracket both moments: still shown at 0.45 s and hidden by 0.55 s, still hidden at
    // 1.45 s and back by 1.55 s.
    RunFor(0.45f);
    EXPECT_TRUE(panel()->IsShown());
    EXPECT_GT(panel()->iconComplete->transform()->localScale().x, 0.5f);
    RunFor(0.1f);
    EXPECT_FALSE(panel()->IsShown());
    RunFor(0.9f);
    EXPECT_FALSE(panel()->IsShown());
    RunFor(0.1f);
    EXPECT_TRUE(panel()->IsShown());
    EXPECT_EQ(panel()->txtDes->text, "Mission 2");
    EXPECT_EQ(panel()->txtNumberOf->text, "0/1");
    EXPECT_EQ(panel()->txtDes->color, panel()->colorNotComplete);
    // The tick is shrunk to nothing again, ready to grow at the next completion.
    EXPECT_EQ(panel()->iconComplete->transform()->localScale(), glm::vec3(0.f));
    ASSERT_TRUE(panel()->TargetPosition());
    EXPECT_EQ(*panel()->TargetPosition(), glm::vec3(6.f, 0.f, 30.f));
}

TEST_F(Missions, AMessageForAnotherMissionChangesNothing) {
    StartAt(2);
    PostMission(4);
    // Neither the named mission nor the current one may gain a step from the stray message.
    EXPECT_EQ(PlayerPrefSave::GetCountMission(4), 0);
    EXPECT_EQ(PlayerPrefSave::GetCountMission(2), 0);
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 2);
    EXPECT_EQ(panel()->txtNumberOf->text, "0/1");
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 400.0);
}

TEST_F(Missions, ProgressDuringTheCompletionBelongsToTheNextMission) {
    StartAt(0);
    for (int i = 0; i < 3; ++i) PostMission(0);
    // By 0.7 s the panel is hidden but not yet back, while mission 1 is already current in the
    // save.
    RunFor(0.7f);
    PostMission(1);
    EXPECT_EQ(PlayerPrefSave::GetCountMission(1), 1);
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 2);
    // Both rewards are paid: 400 + 10 + 20.
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 430.0);
    // The second completion takes over: the panel comes back once, for mission 2.
    RunFor(1.4f);
    // This is 2.1 s after the first completion, whose own return would have come at about 1.5 s,
    // but only 1.4 s after the second. A panel visible here would mean that the first return was
    // not cancelled.
    EXPECT_FALSE(panel()->IsShown());
    RunFor(0.2f);
    EXPECT_TRUE(panel()->IsShown());
    EXPECT_EQ(panel()->txtDes->text, "Mission 2");
}

// Mission 2's target is at (6, 0, 30); its marker spot at (6, 2, 31), mission 2 floating 7 over it.
TEST_F(Missions, NearTheTargetTheMarkerShowsFarFromItTheScreenArrow) {
    StartAt(2);
    struct Case {
        float distance;
        bool marker;
    };
    // The limit itself belongs to the arrow: 9.9 shows the marker and 10 does not. The last case
    // walks back in, so the switch is tried in both directions.
    for (const Case& c : {Case{9.9f, true}, Case{10.f, false}, Case{25.f, false}, Case{0.f, true}}) {
        SCOPED_TRACE(c.distance);
        PlaceFarmer({6.f, 0.f, 30.f - c.distance});
        EXPECT_EQ(marker->activeSelf(), c.marker);
        EXPECT_EQ(arrow()->gameObject()->activeSelf(), !c.marker);
        if (c.marker) {
            // The spot's height of 2 plus mission 2's 7 gives 9.
            EXPECT_EQ(marker->transform()->position(), glm::vec3(6.f, 9.f, 31.f));
        } else {
            EXPECT_EQ(arrow()->localScale(), glm::vec3(1.f));
        }
    }
}

// Under the farm camera the marker stays readable: close over its spot, smaller near the camera,
// and hidden where it would stand in front of the farmer or right by the camera.
TEST_F(Missions, TheMarkerNeverCoversTheFarmerAndKeepsASaneSize) {
    StartAt(2);  // spot (6, 2, 31), 7 over it
    struct Case {
        const char* name;
        glm::vec3 farmer;
        glm::vec3 camera;
        bool drawn;
    };
    for (const Case& c :
         {Case{"beside the farmer", {0.f, 0.f, 28.f}, {0.f, 9.f, 20.f}, true},
          Case{"between the camera and the farmer", {6.f, 0.f, 36.f}, {6.f, 8.f, 26.f}, false},
          Case{"by the camera", {6.f, 0.f, 24.f}, {6.f, 5.f, 30.f}, false}}) {
        SCOPED_TRACE(c.name);
        camera->transform()->SetPosition(c.camera);
        camera->transform()->LookAt(c.farmer);
        PlaceFarmer(c.farmer);
        Step();
        // Each farmer here is less than 10 from the target, so the mission keeps the marker
        // active. Hiding it from view is a separate decision, read through Drawn().
        ASSERT_TRUE(marker->activeSelf());
        EXPECT_EQ(marker->transform()->position(), glm::vec3(6.f, 9.f, 31.f)) << "placed as the mission says";
        EXPECT_EQ(marker->GetComponent<MissionMarker>()->Drawn(), c.drawn);
        // The root stays where the mission puts it; this child carries the lowered height and the
        // scale that are seen.
        const Transform* lift = marker->transform()->GetChild(0);
        EXPECT_NEAR(lift->position().y, 2.f + 7.f * MissionMarker::kHeightScale, 1e-4f)
            << "close over its spot";
        const float distance = glm::distance(c.camera, lift->position());
        // Size grows in proportion to the camera's distance and stops at 1: half of
        // kFullSizeDistance gives a scale of 0.5.
        EXPECT_NEAR(lift->localScale().x, std::min(distance / MissionMarker::kFullSizeDistance, 1.f), 1e-4f);
    }
}

TEST_F(Missions, TheMarkerFloatsHigherForBiggerBuildings) {
    for (int id = 0; id <= 8; ++id) {
        SCOPED_TRACE(id);
        const float expected[] = {5.f, 5.f, 7.f, 7.f, 15.f, 15.f, 15.f, 10.f, 15.f};
        EXPECT_EQ(UIMission::MarkerHeight(id), expected[id]);
    }
    // A mission without a marker spot hides the marker even up close.
    manager->targetArrowLookat[3] = nullptr;
    StartAt(3);
    // One unit from target 3 at (9, 0, 30), so distance cannot be what hides the marker. Being
    // that near also keeps the arrow off.
    PlaceFarmer({9.f, 0.f, 29.f});
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(arrow()->gameObject()->activeSelf());
}

TEST_F(Missions, TheScreenArrowTurnsTowardTheTarget) {
    StartAt(4);
    for (glm::vec3 aim :
         {glm::vec3(12.f, 0.f, 30.f), glm::vec3(-30.f, 0.f, 10.f), glm::vec3(40.f, 0.f, -5.f)}) {
        SCOPED_TRACE(aim.x);
        manager->targetMissionLookat[4]->SetPosition(aim);
        // From here every aim is more than 40 away, well past the 10 at which the marker would
        // replace the arrow.
        PlaceFarmer({0.f, 0.f, -20.f});
        const glm::vec2 screen(camera->WorldToScreenPoint(aim));
        // Both points are in screen pixels, so their difference is the direction the arrow has to
        // show. It is normalized to compare with up(), which has length 1.
        const glm::vec2 toward = glm::normalize(screen - glm::vec2(arrow()->position()));
        const glm::vec3 up = arrow()->up();
        EXPECT_NEAR(up.x, toward.x, 1e-3f);
        EXPECT_NEAR(up.y, toward.y, 1e-3f);
        EXPECT_NEAR(up.z, 0.f, 1e-5f);
    }
    // Behind the camera: the arrow still points the way to go, down the screen.
    manager->targetMissionLookat[4]->SetPosition({0.f, 0.f, -70.f});
    // A plain perspective divide flips a point behind the camera and would send the arrow up the
    // screen instead.
    Step();
    EXPECT_LT(arrow()->up().y, -0.99f);
}

TEST_F(Missions, WithoutATargetTheScreenArrowShrinksAway) {
    StartAt(4);
    PlaceFarmer({0.f, 0.f, -20.f});
    // Full size is confirmed first, so the zero below comes from losing the target.
    EXPECT_EQ(arrow()->localScale(), glm::vec3(1.f));
    panel()->target = nullptr;
    Step();
    EXPECT_EQ(arrow()->localScale(), glm::vec3(0.f));
}

TEST_F(Missions, WhileTheCustomerMissionRunsItsTargetIsTheCustomerManagers) {
    Transform* spot = GameObject::Create("CustomerSpot")->transform();
    spot->SetPosition({-4.f, 0.f, 8.f});
    PlayerPrefSave::SetIdMissionCurrent(7);
    // Set before loading ends. The list's own entry for mission 7 is at (21, 0, 30), so reading
    // (-4, 0, 8) below proves that this spot was kept.
    panel()->target = spot;
    StartAt(7);
    ASSERT_TRUE(panel()->TargetPosition());
    EXPECT_EQ(*panel()->TargetPosition(), glm::vec3(-4.f, 0.f, 8.f));
}

TEST_F(Missions, AfterTheNinthMissionThePanelStaysHiddenAndTheTutorialEndsOnce) {
    StartAt(8);
    // Five units from the last target at (24, 0, 30), so the marker is up before the mission
    // completes.
    PlaceFarmer({24.f, 0.f, 25.f});
    EXPECT_TRUE(marker->activeSelf());
    PostMission(8);
    // One past the last id, which is how the save says that no mission is left.
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 9);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 490.0);
    RunFor(2.f);
    EXPECT_EQ(events->tutorialEnds, 1);
    EXPECT_FALSE(panel()->IsShown());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(arrow()->localScale(), glm::vec3(0.f));

    // Loading again with every mission done must neither bring the panel back nor announce the end
    // a second time.
    EndLoading();
    RunFor(2.f);
    EXPECT_FALSE(panel()->IsShown());
    EXPECT_EQ(events->tutorialEnds, 1);
    // Every later frame keeps the marker down, whatever shows it.
    marker->SetActive(true);
    Step();
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(Missions, TheLastTwoMissionsInQuickSuccessionEndTheTutorialOnce) {
    StartAt(7);
    PostMission(7);
    RunFor(0.7f);
    PostMission(8);
    // Long enough for both completions to have played out, so a second announcement would have
    // been counted by now.
    RunFor(3.f);
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 9);
    EXPECT_EQ(events->tutorialEnds, 1);
    EXPECT_FALSE(panel()->IsShown());
}

TEST_F(Missions, TheArrowHeadBobsFromItsRestingPlaceAfterEveryLoading) {
    auto* head = static_cast<RectTransform*>(arrow()->GetChild(0));
    // Taken before StartAt, because ending the loading sets the head moving.
    const float rest = head->anchoredPosition().y;
    StartAt(0);
    RunFor(0.5f);
    const float halfway = head->anchoredPosition().y;
    // Half a second reaches the middle between rest and kBobY, one second reaches kBobY, and one
    // and a half is half-way back.
    EXPECT_NEAR(halfway, (rest + UIMission::kBobY) / 2.f, 3.f);
    RunFor(0.5f);
    EXPECT_NEAR(head->anchoredPosition().y, UIMission::kBobY, 3.f);
    RunFor(0.5f);
    EXPECT_NEAR(head->anchoredPosition().y, halfway, 3.f);
    // A second loading restarts the bob instead of starting another one against it.
    EndLoading();
    Step();
    // A bob that simply carried on would still be near the half-way height here; a restarted one
    // is back at rest, give or take its first frame.
    EXPECT_NEAR(head->anchoredPosition().y, rest, 6.f);
    RunFor(1.f);
    EXPECT_NEAR(head->anchoredPosition().y, UIMission::kBobY, 3.f);
}

}  // namespace
}  // namespace hm::test
