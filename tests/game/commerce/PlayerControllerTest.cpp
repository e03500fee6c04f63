/*
 * Tests how the farmer answers work statuses, movement keys, the double-speed switch and the
 * passing of time, through its tools, animator, speed, sounds, facing and dozing. A posted status
 * is handled during the post, so tools and speed are read at once, while the animator's state is
 * read after a step. Keys go through Input and the joystick, and so move the farmer a frame later.
 * The sound tests add a silent audio back end and count the events and voices it records.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Animator.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundId.h"
#include "tests/game/commerce/FarmerFixture.h"

namespace hm {
namespace {

using Observer::EventDispatcherExtension;
using test::FarmerTest;

// Sends the status through the event dispatcher instead of calling ChangeStatus, so the farmer's
// subscription is exercised as well.
void Post(StatusPlayer status) {
    EventDispatcherExtension::PostEvent<EventID::OnChangeAnimPlayer>(nullptr, status);
}

// Reads each tool's own switch, in FarmTools order: 0 for gieohat, 1 for thuhoach, 2 for tuoinuoc.
std::vector<bool> ToolsShown(const PlayerController& p) {
    std::vector<bool> out;
    for (const Ref<GameObject>& tool : p.FarmTools) out.push_back(tool->activeSelf());
    return out;
}

class PlayerTest : public FarmerTest {
protected:
    // Holds a key until the farmer has turned towards it, then measures a second of walking.
    float WalkedInOneSecond(PlayerController& p, Key key) {
        Input::InjectKey(key, true);
        // The stick takes the key in the first step and the farmer moves in the second, so all 60
        // measured steps are walking ones.
        Step(2);
        const glm::vec3 from = p.transform()->position();
        Step(60);
        const float walked = glm::length(p.transform()->position() - from);
        Input::InjectKey(key, false);
        // The release also needs a frame to get through the stick; after two the farmer stands
        // still for whatever follows.
        Step(2);
        return walked;
    }
};

TEST_F(PlayerTest, StartHidesToolsReachAndDozeAndJoinsTheFarm) {
    PlayerController* p = MakeFarmer();
    EXPECT_EQ(ToolsShown(*p), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(p->colliderAction->activeSelf());
    EXPECT_FALSE(p->fxSleep->activeSelf());
    // MakeFarmer passes in neither the stick nor the manager; both links have to be there once its
    // single step is over.
    EXPECT_EQ(p->joystick.Get(), joystick);
    EXPECT_EQ(manager->player.Get(), p->transform());
    EXPECT_FLOAT_EQ(p->_speed, p->speed);
    EXPECT_EQ(p->currentStatusPlayer, StatusPlayer::none);
    EXPECT_TRUE(p->gameObject()->CompareTag("MainPlayer"));
    EXPECT_TRUE(p->colliderAction->CompareTag("MainPlayer"));
}

// One status with the tool and speed it should give. The speedFactor multiplies the base speed:
// work halves it and the switch adds half again, so sowing with the switch on gives 0.5 × 1.5 =
// 0.75, or 3.375 at a speed of 4.5.
struct StatusCase {
    const char* name;
    StatusPlayer status;
    bool doubleSpeed;
    bool switchFirst;  // the double-speed switch flipped before the status arrives
    int tool;          // -1: none shown
    float speedFactor;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusTest : public PlayerTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, ShowsTheToolFiresTheTriggerAndWalksAtTheStatusSpeed) {
    const StatusCase& c = GetParam();
    PlayerController* p = MakeFarmer();
    // The switch is flipped either before or after the status, and both orders have to end at the
    // same speed.
    if (c.switchFirst) p->DoubleSpeed(c.doubleSpeed);
    Post(c.status);
    if (!c.switchFirst) p->DoubleSpeed(c.doubleSpeed);

    std::vector<bool> expected(3, false);
    // The -1 must not reach the index, where the cast would turn it into a huge number.
    if (c.tool >= 0) expected[size_t(c.tool)] = true;
    EXPECT_EQ(ToolsShown(*p), expected);
    EXPECT_EQ(p->currentStatusPlayer, c.status);
    EXPECT_NEAR(p->_speed, c.speedFactor * p->speed, 1e-5f);
    Step();
    EXPECT_EQ(p->anim->currentStateName(), PlayerController::TriggerName(c.status));

    // Walks the farmer as well, to show that _speed drives the movement and does not merely hold
    // the right number.
    const float walked = WalkedInOneSecond(*p, Key::D);
    EXPECT_NEAR(walked, c.speedFactor * p->speed, 1e-3f);
}

// The last argument names the instances, so the case names have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusTest,
    ::testing::Values(StatusCase{"Free", StatusPlayer::free, false, false, -1, 1.f},
                      StatusCase{"Sowing", StatusPlayer::gieohat, false, false, 0, 0.5f},
                      StatusCase{"Harvesting", StatusPlayer::thuhoach, false, false, 1, 0.5f},
                      StatusCase{"Watering", StatusPlayer::tuoinuoc, false, false, 2, 0.5f},
                      StatusCase{"FreeDouble", StatusPlayer::free, true, true, -1, 1.5f},
                      StatusCase{"SowingDouble", StatusPlayer::gieohat, true, true, 0, 0.75f},
                      StatusCase{"HarvestingDouble", StatusPlayer::thuhoach, true, true, 1, 0.75f},
                      StatusCase{"WateringDouble", StatusPlayer::tuoinuoc, true, true, 2, 0.75f},
                      // The switch flipped while working keeps the halving.
                      StatusCase{"SowingThenDouble", StatusPlayer::gieohat, true, false, 0, 0.75f},
                      StatusCase{"FreeThenDouble", StatusPlayer::free, true, false, -1, 1.5f}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, DoubleSpeedOffReturnsToTheBaseSpeed) {
    PlayerController* p = MakeFarmer();
    p->DoubleSpeed(true);
    Post(StatusPlayer::free);
    p->DoubleSpeed(false);
    EXPECT_FLOAT_EQ(p->_speed, p->speed);
    EXPECT_FLOAT_EQ(p->speedIncrease, 0.f);
    // A new status works the speed out again, so it would reveal a bonus left over from the
    // switch.
    Post(StatusPlayer::tuoinuoc);
    EXPECT_FLOAT_EQ(p->_speed, 0.5f * p->speed);
}

TEST_F(PlayerTest, RepeatedStatusReshowsTheToolWithoutRestartingThePose) {
    PlayerController* p = MakeFarmer();
    Post(StatusPlayer::free);
    Post(StatusPlayer::gieohat);
    // Posting free first gives the repeat something to spoil: taken as a change, it would put
    // gieohat here.
    EXPECT_EQ(p->lastStatusPlayer, StatusPlayer::free);
    // Thirty frames are half a second, which clears the 0.4 below even if the pose begins a frame
    // or two late.
    Step(30);
    const float poseTime = p->anim->stateTime();
    ASSERT_GT(poseTime, 0.4f);
    // Hidden by hand, so that the repeated status has a tool to show again.
    p->FarmTools[0]->SetActive(false);
    Post(StatusPlayer::gieohat);
    EXPECT_TRUE(p->FarmTools[0]->activeSelf());
    EXPECT_EQ(p->lastStatusPlayer, StatusPlayer::free);
    Step();
    // A restarted pose would be back near zero, so a later time means that it ran on.
    EXPECT_GT(p->anim->stateTime(), poseTime);
    // A trigger still set here could restart the pose on a later step.
    EXPECT_FALSE(p->anim->GetTrigger("gieohat"));
}

TEST_F(PlayerTest, UnknownStatusHidesToolsAndChangesNothingElse) {
    PlayerController* p = MakeFarmer();
    Post(StatusPlayer::thuhoach);
    // The cast makes a status the farmer has no case for. It is still recorded as the current one
    // and moves thuhoach to the last one, and its trigger name is just the number as text.
    Post(static_cast<StatusPlayer>(7));
    EXPECT_EQ(ToolsShown(*p), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(p->currentStatusPlayer, static_cast<StatusPlayer>(7));
    EXPECT_EQ(p->lastStatusPlayer, StatusPlayer::thuhoach);
    // Still the speed of the work before it, 0.5 × 4.5 = 2.25, because an unknown status leaves
    // the speed alone.
    EXPECT_FLOAT_EQ(p->_speed, 0.5f * p->speed);
    EXPECT_EQ(PlayerController::TriggerName(static_cast<StatusPlayer>(7)), "7");
}

TEST_F(PlayerTest, TestSwitchForcesItsStatusEveryFrame) {
    PlayerController* p = MakeFarmer();
    p->testAnim = StatusPlayer::thuhoach;
    Step();
    EXPECT_EQ(p->currentStatusPlayer, StatusPlayer::thuhoach);
    // Both the status and the tool are knocked out here, and a single frame has to bring them
    // back.
    Post(StatusPlayer::free);
    p->FarmTools[1]->SetActive(false);
    Step();
    EXPECT_EQ(p->currentStatusPlayer, StatusPlayer::thuhoach);
    EXPECT_TRUE(p->FarmTools[1]->activeSelf());
}

TEST_F(PlayerTest, DisabledFarmerStopsListening) {
    PlayerController* p = MakeFarmer();
    p->SetEnabled(false);
    Post(StatusPlayer::gieohat);
    EXPECT_EQ(p->currentStatusPlayer, StatusPlayer::none);
    // Enabling has to subscribe the farmer again, or the second post would not reach it.
    p->SetEnabled(true);
    Post(StatusPlayer::gieohat);
    EXPECT_EQ(p->currentStatusPlayer, StatusPlayer::gieohat);
}

// The audio manager on the silent back end; clip 14 lasts long enough to be cut.
class PlayerSoundTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        auto backend = std::make_unique<SilentAudioBackend>();
        // The pointer is taken before the move, since the audio system owns the back end from then
        // on; it stays valid for as long as that system keeps the back end.
        silent = backend.get();
        AudioSystem& audio = world->AddSystem<AudioSystem>(std::move(backend));
        ClipTable clips;
        for (int i : {0, 1, SoundId::Field[0], SoundId::Watering}) {
            AudioClip clip;
            // Five times the sample rate is five seconds for a single channel, far beyond the half
            // second between the two waterings, so the second one finds a sound still playing.
            clip.samples.assign(size_t(5 * clip.sampleRate), 1000);
            clips.Set(i, std::move(clip));
        }
        audio.SetClips(std::move(clips));
        GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }

    // Counts recorded events since the last ClearEvents, so a sound that has already stopped still
    // shows up as a Play.
    int Count(SilentAudioBackend::EventKind kind, int clip) const {
        return int(std::count_if(silent->events().begin(), silent->events().end(), [&](const auto& e) {
            return e.kind == kind && e.request.clipIndex == clip;
        }));
    }
    // Counts the voices sounding now, where Count gives the history; IsActive leaves out those
    // that have ended.
    int Playing(int clip) const {
        int n = 0;
        for (const auto& v : silent->voices())
            if (v.request.clipIndex == clip && silent->IsActive(v.id)) ++n;
        return n;
    }

    SilentAudioBackend* silent = nullptr;
};

TEST_F(PlayerSoundTest, WateringAgainRestartsItsSoundAndLeavingStopsIt) {
    MakeFarmer();
    // Drops whatever was recorded while the scene started, so the counts below begin at zero.
    silent->ClearEvents();
    Post(StatusPlayer::tuoinuoc);
    EXPECT_EQ(Count(SilentAudioBackend::EventKind::Play, SoundId::Watering), 1);
    Step(30);
    Post(StatusPlayer::tuoinuoc);
    // The repeat stops the first voice before it leaves its own: two plays less one stop is one
    // voice playing.
    EXPECT_EQ(Count(SilentAudioBackend::EventKind::Play, SoundId::Watering), 2);
    EXPECT_EQ(Count(SilentAudioBackend::EventKind::Stop, SoundId::Watering), 1);
    EXPECT_EQ(Playing(SoundId::Watering), 1);

    Post(StatusPlayer::free);
    EXPECT_EQ(Count(SilentAudioBackend::EventKind::Stop, SoundId::Watering), 2);
    EXPECT_EQ(Playing(SoundId::Watering), 0);
    // Still two, since leaving the work stops the sound and starts none.
    EXPECT_EQ(Count(SilentAudioBackend::EventKind::Play, SoundId::Watering), 2);
}

TEST_F(PlayerSoundTest, OtherWorkLeavesTheFieldSoundsPlaying) {
    MakeFarmer();
    // Started directly through the manager; the status changes that follow must neither stop it
    // nor add a second voice.
    AudioManager::instance->PlaySound(SoundId::Field[0]);
    Post(StatusPlayer::gieohat);
    Post(StatusPlayer::thuhoach);
    Post(StatusPlayer::free);
    Post(StatusPlayer::thuhoach);
    EXPECT_EQ(Playing(SoundId::Field[0]), 1);
    EXPECT_EQ(Count(SilentAudioBackend::EventKind::Play, SoundId::Watering), 0);
}

TEST_F(PlayerTest, WorkingWithoutAnAudioManagerIsSilentlyFine) {
    PlayerController* p = MakeFarmer();
    // Starting, restarting and leaving the watering runs both the play and the stop path, here
    // with no AudioManager created.
    Post(StatusPlayer::tuoinuoc);
    Post(StatusPlayer::tuoinuoc);
    Post(StatusPlayer::free);
    EXPECT_EQ(p->currentStatusPlayer, StatusPlayer::free);
}

TEST_F(PlayerTest, FallsUnderGravityAndStaysOnTheGroundWhileWalking) {
    PlayerController* p = MakeFarmer({0.f, 3.f, 0.f});
    // A free fall of 3 units at 9.81 takes about 0.8 seconds, so two seconds leave time to land.
    RunFor(2.f);
    EXPECT_NEAR(p->transform()->position().y, 0.f, 0.1f);
    EXPECT_TRUE(p->controller->isGrounded());
    Input::InjectKey(Key::D, true);
    // Checked on each frame, because a farmer that hops along could still be on the ground at the
    // last one.
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_NEAR(p->transform()->position().y, 0.f, 0.1f) << "frame " << i;
        EXPECT_TRUE(p->controller->isGrounded()) << "frame " << i;
    }
    // Two seconds at full speed would cover 2 × speed; 1.5 leaves room for the late start and
    // still shows a real walk.
    EXPECT_GT(p->transform()->position().x, 1.5f * p->speed);
}

class SolidBoxTest : public PlayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SolidBoxTest, WalkingIntoASolidBoxStopsAtItsFace) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({3.f, 1.f, 0.f});
    wall->AddComponent<BoxCollider>()->size = {0.2f, 2.f, 6.f};
    PlayerController* p = MakeFarmer({0.f, 0.f, 0.f}, {{"speed", GetParam()}});
    Input::InjectKey(Key::D, true);
    RunFor(3.f);
    const glm::vec3 at = p->transform()->position();
    // The wall's centre at 3, less half its 0.2 thickness, less the farmer's radius, is where the
    // farmer's centre has to stop.
    const float face = 3.f - 0.1f - FarmerPrefab::kRadius;
    EXPECT_LE(at.x, face + 0.01f);
    // Without this lower bound, a farmer that never reached the wall would pass too.
    EXPECT_GT(at.x, face - 0.2f);
    EXPECT_NEAR(at.y, 0.f, 0.1f);
    EXPECT_NEAR(at.z, 0.f, 1e-3f);
}

// At 60 units per second one frame covers a whole unit, five times the wall's thickness, so
// testing only the end point of each step could miss the wall. At 4.5 a frame covers 0.075.
INSTANTIATE_TEST_SUITE_P(Speeds, SolidBoxTest, ::testing::Values(4.5f, 60.f), [](const auto& info) {
    return info.param < 10.f ? std::string("Walking") : std::string("FasterThanAWallPerStep");
});

TEST_F(PlayerTest, SidePosStepsAlongXButNotThroughWalls) {
    PlayerController* p = MakeFarmer();
    p->SidePos();
    // Read without a step in between: SidePos moves the farmer by 2.5 within the call.
    EXPECT_NEAR(p->transform()->position().x, 2.5f, 1e-3f);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({4.f, 1.f, 0.f});
    wall->AddComponent<BoxCollider>()->size = {0.2f, 2.f, 6.f};
    Step();
    p->SidePos();
    // An open path would end at x = 5. The wall's near face is at 3.9, and the farmer has to stop
    // its radius short of that.
    EXPECT_LE(p->transform()->position().x, 4.f - 0.1f - FarmerPrefab::kRadius + 0.01f);
}

TEST_F(PlayerTest, FacesTheWayItWalksAndKeepsFacingWhenItStops) {
    PlayerController* p = MakeFarmer();
    auto forward = [&] { return p->transform()->forward(); };
    Input::InjectKey(Key::Right, true);
    Step(3);
    EXPECT_NEAR(glm::dot(forward(), glm::vec3(1.f, 0.f, 0.f)), 1.f, 1e-4f);
    Input::InjectKey(Key::Right, false);
    // Half a second with no direction, in which the facing must not swing back to a default.
    Step(30);
    EXPECT_NEAR(glm::dot(forward(), glm::vec3(1.f, 0.f, 0.f)), 1.f, 1e-4f);
    Input::InjectKey(Key::Down, true);
    Input::InjectKey(Key::Left, true);
    Step(3);
    EXPECT_NEAR(glm::dot(forward(), glm::normalize(glm::vec3(-1.f, 0.f, -1.f))), 1.f, 1e-4f);
    // The up axis stays vertical, so the farmer turns about y and never tilts.
    EXPECT_NEAR(p->transform()->up().y, 1.f, 1e-4f);
}

TEST_F(PlayerTest, WalkBlendRisesInAFifthOfASecondAndFadesOverASecond) {
    PlayerController* p = MakeFarmer();
    auto velocity = [&] { return p->anim->GetFloat(PlayerController::kVelocity); };
    Input::InjectKey(Key::W, true);
    Step(2);  // the stick reads the key after the farmer's update, so the walk starts a frame late
    // The blend gains 5 per second, so one walking frame gives 5/60, six give 0.5 and twelve give
    // 1. The 30 frames after that show that it stops at 1.
    EXPECT_NEAR(velocity(), 5.f / 60.f, 1e-4f);
    Step(5);
    EXPECT_NEAR(velocity(), 0.5f, 1e-4f);
    Step(6);
    EXPECT_FLOAT_EQ(velocity(), 1.f);
    Step(30);
    EXPECT_FLOAT_EQ(velocity(), 1.f);

    Input::InjectKey(Key::W, false);
    // One frame passes before the release reaches the farmer, then 30 frames at 1/60 each take the
    // blend from 1 to 0.5. The next 31 would take it just below zero, where it has to stop.
    Step(31);
    EXPECT_NEAR(velocity(), 0.5f, 0.02f);
    Step(31);
    EXPECT_FLOAT_EQ(velocity(), 0.f);
}

TEST_F(PlayerTest, NeverDozesWhileWorkingAndCountsTheStandingFromTheEndOfTheWork) {
    PlayerController* p = MakeFarmer({0.f, 0.f, 0.f}, {{"timeSleep", 2.f}});
    for (StatusPlayer work : {StatusPlayer::gieohat, StatusPlayer::tuoinuoc, StatusPlayer::thuhoach}) {
        p->ChangeStatus(work);
        // Ten seconds is five times timeSleep, enough to doze if work counted as standing. From
        // the second round on the farmer is dozing when the work begins, so the work also has to
        // wake it.
        RunFor(10.f);
        EXPECT_FALSE(p->fxSleep->activeSelf()) << "status " << int(work);
        p->ChangeStatus(StatusPlayer::free);
        // The idle fade has run out during the work, so the limit is the plain 2 seconds: 1.9
        // falls short of it and 2.1 passes it.
        RunFor(1.9f);
        EXPECT_FALSE(p->fxSleep->activeSelf()) << "status " << int(work);
        RunFor(0.2f);
        EXPECT_TRUE(p->fxSleep->activeSelf()) << "status " << int(work);
    }
}

TEST_F(PlayerTest, DozesOffAfterStandingStillAndWakesTheFrameItMoves) {
    PlayerController* p = MakeFarmer({0.f, 0.f, 0.f}, {{"timeSleep", 2.f}});
    ASSERT_FLOAT_EQ(p->timeSleep, 2.f);
    // A second for the idle fade, then two seconds of standing.
    RunFor(2.9f);
    // Of these 2.9 seconds the first goes to the fade, leaving 1.9 of standing; 0.2 more makes 2.1
    // and passes the limit.
    EXPECT_FALSE(p->fxSleep->activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(p->fxSleep->activeSelf());
    RunFor(5.f);
    EXPECT_TRUE(p->fxSleep->activeSelf());

    Input::InjectKey(Key::A, true);
    Step();  // the stick takes the key
    EXPECT_TRUE(p->fxSleep->activeSelf());
    Step();  // the farmer's first step
    EXPECT_FALSE(p->fxSleep->activeSelf());
    Input::InjectKey(Key::A, false);
    // The count starts over after the walk, with the fade ahead of it again, so 2.5 seconds is too
    // short and 3.5 is enough.
    RunFor(2.5f);
    EXPECT_FALSE(p->fxSleep->activeSelf());
    RunFor(1.f);
    EXPECT_TRUE(p->fxSleep->activeSelf());
}

}  // namespace
}  // namespace hm
