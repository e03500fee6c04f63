/*
 * Checks the built farmer and the camera rig that watches it: the object tree, the handling of
 * unusable template values, the leg and arm poses, and where the camera stands. The tests drive
 * the farmer through injected keys or ChangeStatus, run the world for some frames, and then read
 * transforms back. The camera tests build the farmer before the rig and measure the camera against
 * the farmer's position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "game/commerce/SoundPlayer.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/prefabs/JoystickPrefab.h"
#include "game/prefabs/PrefabCatalogue.h"
#include "tests/game/commerce/FarmerFixture.h"

namespace hm {
namespace {

using test::FarmerTest;

// Every angle a bone is turned from where it stood when the farmer was built.
float TurnedFromRest(const Transform* bone, const glm::quat& rest) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.866 gives 2 × 30 = 60 degrees. The absolute value treats q and -q as the one rotation they
    // are, and the cap at 1 keeps a rounding error from making acos return NaN.
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(bone->localRotation(), rest)))));
}

class FarmerPrefabTest : public FarmerTest {
protected:
    Transform* Bone(PlayerController* p, const char* path) { return p->transform()->Find(path); }
};

TEST_F(FarmerPrefabTest, RegistryBuildsTheFarmerTheStickAndTheCamera) {
    // Starts from an empty registry, so the three names have to come from RegisterScenePrefabs;
    // the clear at the end leaves nothing behind for later tests.
    PrefabRegistry::Clear();
    RegisterScenePrefabs();
    for (const char* name : {FarmerPrefab::kName, JoystickPrefab::kName, FarmCameraPrefab::kName})
        EXPECT_TRUE(Template::FromRegistry(name).valid()) << name;
    PrefabRegistry::Clear();
}

TEST_F(FarmerPrefabTest, TreeHoldsTheBodyTheReachAndTheDozeInOrder) {
    PlayerController* p = MakeFarmer({2.f, 0.f, -1.f});
    GameObject* root = p->gameObject();
    EXPECT_EQ(root->name, "Farmer");
    EXPECT_TRUE(root->CompareTag("MainPlayer"));
    // The GetChild calls below depend on this count, so a wrong one ends the test here.
    ASSERT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->GetChild(0)->name(), "Model");
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject(), p->colliderAction.Get());
    EXPECT_EQ(root->transform()->GetChild(2)->gameObject(), p->fxSleep.Get());
    EXPECT_NE(root->transform()->Find("Model")->GetComponent<SoundPlayer>(), nullptr);

    const CharacterController* body = p->controller.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gameObject(), root);
    EXPECT_FLOAT_EQ(body->height, FarmerPrefab::kHeight);
    EXPECT_FLOAT_EQ(body->center.y, FarmerPrefab::kHeight * 0.5f);

    const Collider* reach = p->colliderAction->GetComponent<Collider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_TRUE(reach->isTrigger);
    EXPECT_TRUE(p->colliderAction->CompareTag("MainPlayer"));
    EXPECT_NE(p->fxSleep->GetComponent<ParticleSystem>(), nullptr);

    // Each tool hangs from the right hand and draws something.
    for (const Ref<GameObject>& tool : p->FarmTools) {
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->transform()->parent()->name(), "ArmR");
        EXPECT_NE(tool->GetComponent<MeshRenderer>(), nullptr);
    }
    // MakeFarmer has already run a frame, so the tolerance leaves room for a small settling move.
    EXPECT_NEAR(glm::distance(p->transform()->position(), glm::vec3(2.f, 0.f, -1.f)), 0.f, 0.05f);
}

TEST_F(FarmerPrefabTest, UnusableValuesAreReportedAndTakeTheirDefaults) {
    std::vector<std::string> logged;
    // The sink writes to a local vector, so the earlier one goes back before any check can end the
    // test.
    auto previous = Log::SetSink([&](LogLevel, const std::string& m) { logged.push_back(m); });
    PlayerController* p =
        MakeFarmer({0.f, 0.f, 0.f}, {{"speed", "fast"}, {"gravity", 5.f}, {"timeSleep", 3.f}});
    Log::SetSink(previous);
    // The text speed and the positive gravity fall back to 4.5 and -9.81 with one message each, in
    // that order; the usable 3 seconds passes without one.
    EXPECT_FLOAT_EQ(p->speed, 4.5f);
    EXPECT_FLOAT_EQ(p->gravity, -9.81f);
    EXPECT_FLOAT_EQ(p->timeSleep, 3.f);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("\"speed\""), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("farmer"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("\"gravity\""), std::string::npos) << logged[1];
}

TEST_F(FarmerPrefabTest, WalkSwingsTheLegsOnlyWhileWalking) {
    PlayerController* p = MakeFarmer();
    Transform* legL = Bone(p, "Model/LegL");
    const glm::quat rest{1.f, 0.f, 0.f, 0.f};  // the legs are built straight
    RunFor(1.1f);                              // the idle blend starts full and fades over a second
    EXPECT_LT(TurnedFromRest(legL, rest), 0.5f);

    Input::InjectKey(Key::W, true);
    float widest = 0.f;
    // A swinging leg passes through its rest angle, so the widest turn over a second is kept
    // rather than the last one.
    for (int i = 0; i < 60; ++i) {
        Step();
        widest = std::max(widest, TurnedFromRest(legL, rest));
    }
    EXPECT_GT(widest, 25.f);
    Input::InjectKey(Key::W, false);
    // Longer than the one-second fade, so no swing is left to measure.
    RunFor(1.5f);
    EXPECT_LT(TurnedFromRest(legL, rest), 0.5f);
}

TEST_F(FarmerPrefabTest, EachWorkHasItsPoseAndFreeReturnsToRest) {
    PlayerController* p = MakeFarmer();
    Transform* armR = Bone(p, "Model/Body/ArmR");
    const glm::quat rest = Transform::EulerToQuat({0.f, 0.f, 7.f});  // held a little out from the side
    RunFor(1.1f);
    for (StatusPlayer work : {StatusPlayer::gieohat, StatusPlayer::thuhoach, StatusPlayer::tuoinuoc}) {
        p->ChangeStatus(work);
        Step(10);
        EXPECT_EQ(p->anim->currentStateName(), PlayerController::TriggerName(work));
        EXPECT_GT(TurnedFromRest(armR, rest), 20.f) << PlayerController::TriggerName(work);
        // Going back to free in each round means the next pose is measured from rest and not from
        // the work before it.
        p->ChangeStatus(StatusPlayer::free);
        Step(2);
        EXPECT_LT(TurnedFromRest(armR, rest), 1.f) << PlayerController::TriggerName(work);
    }
}

class FarmCameraTest : public FarmerTest {
protected:
    void SetUp() override {
        // The base call makes the manager, canvas and stick the farmer needs. Nothing here hands
        // the farmer to the rig, yet the rig is expected to follow it, so the farmer is built
        // first.
        FarmerTest::SetUp();
        farmer = MakeFarmer({3.f, 0.f, 4.f});
        GameObject* rig = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build).Instantiate();
        camera = rig->transform()->Find("Main Camera")->GetComponent<Camera>();
        follow = rig->transform()->Find("CM Follow")->GetComponent<VirtualCamera>();
        Step();
    }
    PlayerController* farmer = nullptr;
    Camera* camera = nullptr;
    VirtualCamera* follow = nullptr;
};

TEST_F(FarmCameraTest, LooksDownFromBehindAndAboveAtTheFarmer) {
    EXPECT_EQ(follow->follow.Get(), farmer->transform());
    EXPECT_EQ(Camera::main(), camera);
    const glm::vec3 forward = camera->transform()->forward();
    // Forward has unit length, so its downward part is the sine of the pitch: a y of -0.766 gives
    // 50 degrees.
    const float pitch = glm::degrees(std::asin(-forward.y));
    EXPECT_NEAR(pitch, 50.f, 0.5f);
    EXPECT_GT(forward.z, 0.f);  // from behind: the farmer walks away up the screen
    // The point aimed at is one unit above the farmer's origin, and (0.5, 0.5) is the middle of
    // the viewport.
    const glm::vec3 seen =
        camera->WorldToViewportPoint(farmer->transform()->position() + glm::vec3(0.f, 1.f, 0.f));
    EXPECT_NEAR(seen.x, 0.5f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.5f, 1e-3f);
}

TEST_F(FarmCameraTest, FollowsTheFarmerWithoutTurning) {
    const glm::vec3 offset = camera->transform()->position() - farmer->transform()->position();
    const glm::quat rotation = camera->transform()->rotation();
    Input::InjectKey(Key::D, true);
    RunFor(1.f);
    Input::InjectKey(Key::D, false);
    Step(2);
    // From x = 3, a second at the default 4.5 units per second ends near 7.5, so passing 6 shows a
    // real walk.
    EXPECT_GT(farmer->transform()->position().x, 6.f);
    EXPECT_NEAR(glm::distance(camera->transform()->position() - farmer->transform()->position(), offset), 0.f,
                1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(camera->transform()->rotation(), rotation)), 1.f, 1e-5f);
}

TEST_F(FarmCameraTest, CloseUpTakesOverAndTheRigBlendsBack) {
    GameObject* building = GameObject::Create("Storage");
    building->transform()->SetPosition({-6.f, 0.f, 10.f});
    auto* closeUp = GameObject::Create("CM CloseUp")->AddComponent<VirtualCamera>();
    closeUp->priority = FarmCameraPrefab::kCloseUpPriority;
    closeUp->follow = building->transform();
    closeUp->lookAt = building->transform();
    closeUp->followOffset = {0.f, 6.f, -5.f};
    // A tenth of a second more than the blend, so the camera is read at its goal and not on the
    // way.
    RunFor(FarmCameraPrefab::kBlendSeconds + 0.1f);
    // The building at (-6, 0, 10) plus the offset (0, 6, -5) gives (-6, 6, 5).
    EXPECT_NEAR(glm::distance(camera->transform()->position(), glm::vec3(-6.f, 6.f, 5.f)), 0.f, 1e-3f);

    // Deactivating the close-up's object is enough to give the rig back to the follow camera; its
    // priority stays as it was.
    closeUp->gameObject()->SetActive(false);
    RunFor(FarmCameraPrefab::kBlendSeconds + 0.1f);
    const glm::vec3 expected = farmer->transform()->position() + FarmCameraPrefab::FollowOffset(50.f, 11.f);
    EXPECT_NEAR(glm::distance(camera->transform()->position(), expected), 0.f, 1e-3f);
}

}  // namespace
}  // namespace hm
