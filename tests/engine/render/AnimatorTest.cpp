/*
 * Checks how an Animator turns triggers and float parameters into bone movement. The fixture
 * builds a body with two bones, one continuous motion that moves the torso and two named poses
 * that move the arm. Each test sets triggers or parameters, steps the world so the animator
 * updates, then reads the bones' local transforms. Since motion and poses use different bones,
 * either can be measured without the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class AnimatorTest : public test::WorldTest {
protected:
    void SetUp() override {
        GameObject* body = GameObject::Create("Farmer");
        animator = body->AddComponent<Animator>();
        arm = GameObject::Create("Arm", body->transform())->transform();
        // The bones are placed before they are registered, and the tests take these positions as
        // the rest pose that offsets are added to.
        arm->SetLocalPosition({0.4f, 1.2f, 0.f});
        torso = GameObject::Create("Torso", body->transform())->transform();
        torso->SetLocalPosition({0.f, 1.f, 0.f});
        armBone = animator->AddBone(arm);
        torsoBone = animator->AddBone(torso);
        // Walk bob driven by the "speed" parameter, and two poses.
        animator->AddMotion([this](float t, Animator& a) {
            // The absolute value keeps the bob at or above the rest height for a speed of zero or
            // more, with a peak of 0.1 times the speed.
            a.Move(torsoBone, {0.f, 0.1f * a.GetFloat("speed") * std::abs(std::sin(t * 10.f)), 0.f});
        });
        animator->AddPose("gieohat", [this](float t, Animator& a) {
            // The swing grows by 120 degrees a second and holds from half a second on, at 0.5 *
            // 120 = 60 degrees.
            a.Turn(armBone, {std::min(t, 0.5f) * 120.f, 0.f, 0.f});
        });
        // This offset ignores time, so a wrong sum over several frames shows up at once.
        animator->AddPose("move", [this](float, Animator& a) { a.Move(armBone, {0.f, 0.f, 0.2f}); });
    }
    float ArmPitch() const { return Transform::QuatToEuler(arm->localRotation()).x; }

    Animator* animator = nullptr;
    Transform* arm = nullptr;
    Transform* torso = nullptr;
    int armBone = -1, torsoBone = -1;
};

TEST_F(AnimatorTest, ATriggerSwitchesToItsPoseAndIsConsumed) {
    Step();
    EXPECT_EQ(animator->currentStateName(), "");
    animator->SetTrigger("gieohat");
    // Setting a trigger only records it. The switch happens in the next update, which also clears
    // it.
    EXPECT_TRUE(animator->GetTrigger("gieohat"));
    RunFor(1.f);
    EXPECT_EQ(animator->currentStateName(), "gieohat");
    EXPECT_FALSE(animator->GetTrigger("gieohat"));
    // One second is well past the end of the swing, so the exact frame count does not matter.
    EXPECT_NEAR(ArmPitch(), 60.f, 0.5f);
}

TEST_F(AnimatorTest, ANewPoseStartsFromTheRestPose) {
    animator->SetTrigger("gieohat");
    RunFor(1.f);
    animator->SetTrigger("move");
    Step();
    EXPECT_EQ(animator->currentStateName(), "move");
    EXPECT_NEAR(ArmPitch(), 0.f, 1e-3f);  // the sowing swing is gone
    EXPECT_NEAR(arm->localPosition().z, 0.2f, 1e-5f);
    EXPECT_NEAR(arm->localPosition().y, 1.2f, 1e-5f);
    // Offsets do not pile up from frame to frame.
    Step(10);
    // If offsets were added to the last frame's result, eleven frames would give 11 * 0.2 = 2.2.
    EXPECT_NEAR(arm->localPosition().z, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, TheLastTriggerSetInAFrameWinsAndUnknownOnesWait) {
    animator->SetTrigger("move");
    animator->SetTrigger("gieohat");
    animator->SetTrigger("thuhoach");  // no pose for it
    Step();
    EXPECT_EQ(animator->currentStateName(), "gieohat");
    // The losing trigger is consumed as well, so "move" does not start a frame later.
    EXPECT_FALSE(animator->GetTrigger("move"));
    EXPECT_TRUE(animator->GetTrigger("thuhoach"));
    animator->ResetTrigger("thuhoach");
    EXPECT_FALSE(animator->GetTrigger("thuhoach"));
}

TEST_F(AnimatorTest, FloatParametersDriveMotionsAndSpeedScalesTime) {
    animator->SetFloat("speed", 0.f);
    RunFor(0.5f);
    EXPECT_NEAR(torso->localPosition().y, 1.f, 1e-6f);
    animator->SetFloat("speed", 1.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("unknown"), 0.f);
    float highest = 0.f;
    // Thirty frames carry the sine through almost 5 radians, more than the half turn between two
    // peaks, so a peak near 0.1 is seen wherever the motion stands at the start.
    for (int i = 0; i < 30; ++i) {
        Step();
        highest = std::max(highest, torso->localPosition().y - 1.f);
    }
    EXPECT_GT(highest, 0.08f);

    animator->SetTrigger("gieohat");
    // This member scales the animator's clock and is separate from the "speed" parameter, which
    // feeds the bob. Half a second at half speed is 0.25 s of state time, and 0.25 * 120 = 30
    // degrees.
    animator->speed = 0.5f;
    RunFor(0.5f);
    EXPECT_NEAR(animator->stateTime(), 0.25f, 0.02f);
    EXPECT_NEAR(ArmPitch(), 30.f, 2.5f);
}

TEST_F(AnimatorTest, SwitchingOffRestoresTheRestPose) {
    animator->SetTrigger("move");
    Step();
    ASSERT_NEAR(arm->localPosition().z, 0.2f, 1e-5f);
    animator->gameObject()->SetActive(false);
    // There is no Step in between: switching off must itself put the bones back.
    EXPECT_NEAR(arm->localPosition().z, 0.f, 1e-6f);
}

}  // namespace
}  // namespace hm
