#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "game/commerce/CameraOverview.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "tests/game/commerce/FarmerFixture.h"

namespace hm {
namespace {

using test::FarmerTest;

// The farm camera with its director over a farmer at (3, 0, 4), and a building at (-6, 0, 10).
class CameraOverviewTest : public FarmerTest {
protected:
    void SetUp() override {
        FarmerTest::SetUp();
        farmer = MakeFarmer({3.f, 0.f, 4.f});
        manager->player = farmer->transform();
        GameObject* root = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build).Instantiate();
        director = root->GetComponent<CameraOverview>();
        rig = root->transform()->Find("Main Camera")->GetComponent<CameraRig>();
        camera = rig->GetComponent<Camera>();
        building = GameObject::Create("Building")->transform();
        building->SetPosition({-6.f, 0.f, 10.f});
        Step();
    }

    // Where a point shows in the picture, 0..1 each way.
    glm::vec2 Seen(const glm::vec3& world) const { return glm::vec2(camera->WorldToViewportPoint(world)); }
    // The point the views aim at over an object on the ground.
    static glm::vec3 Aim(const Transform* t) { return t->position() + glm::vec3(0.f, 1.f, 0.f); }

    PlayerController* farmer = nullptr;
    CameraOverview* director = nullptr;
    CameraRig* rig = nullptr;
    Camera* camera = nullptr;
    Transform* building = nullptr;
};

TEST_F(CameraOverviewTest, TheDirectorIsTheFarmsAndStartsOnTheFollowView) {
    EXPECT_EQ(CameraOverview::instance.Get(), director);
    EXPECT_EQ(rig->liveCamera(), director->mainCam.Get());
    EXPECT_EQ(director->targetFov, CameraOverview::kFovNormal);
    for (const Ref<VirtualCamera>& view :
         {director->virtualCamera, director->virtualCameraCustomer, director->tutorialCamera}) {
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->gameObject()->activeSelf()) << view->gameObject()->name;
        EXPECT_GT(view->priority, director->mainCam->priority) << view->gameObject()->name;
        EXPECT_EQ(view->follow.Get(), director->posCameraFollow.Get()) << view->gameObject()->name;
    }
}

// Each press moves the target at once and the view a tenth of the way there every frame: about
// 22 frames to cover 90 % of the step, either way.
TEST_F(CameraOverviewTest, ZoomWidensGraduallyAndASecondPressNarrowsBackTheSameWay) {
    VirtualCamera* main = director->mainCam.Get();
    struct Press {
        float from, to;
    };
    for (const Press press : {Press{60.f, 80.f}, Press{80.f, 60.f}}) {
        RunFor(2.f);
        ASSERT_FLOAT_EQ(main->fieldOfView, press.from);
        director->ZoomCamera();
        EXPECT_EQ(director->targetFov, press.to);
        Step();
        EXPECT_NEAR(main->fieldOfView, press.from + (press.to - press.from) * 0.1f, 1e-3f);
        Step(20);
        const float ninety = press.from + (press.to - press.from) * 0.9f;
        EXPECT_LT(std::abs(main->fieldOfView - press.from), std::abs(ninety - press.from)) << "21 frames";
        Step();
        EXPECT_GE(std::abs(main->fieldOfView - press.from), std::abs(ninety - press.from)) << "22 frames";
        // The picture follows the view it is drawn from.
        EXPECT_FLOAT_EQ(camera->fieldOfView, main->fieldOfView);
    }
    RunFor(2.f);
    EXPECT_FLOAT_EQ(main->fieldOfView, CameraOverview::kFovNormal);
    EXPECT_FLOAT_EQ(camera->fieldOfView, CameraOverview::kFovNormal);
}

// The building and the customer close-ups: each takes the picture to its target with the rig's
// blend, and its hide blends back to the farmer.
TEST_F(CameraOverviewTest, AViewBlendsToItsTargetAndItsHideBlendsBackToTheFarmer) {
    enum class Kind { Building, Customer };
    for (const Kind kind : {Kind::Building, Kind::Customer}) {
        const bool isBuilding = kind == Kind::Building;
        const char* name = isBuilding ? "building" : "customer";
        VirtualCamera* view = (isBuilding ? director->virtualCamera : director->virtualCameraCustomer).Get();
        if (isBuilding)
            director->ViewTarget(building);
        else
            director->ViewTargetCustomer(building);
        Step();
        EXPECT_EQ(rig->liveCamera(), view) << name;
        EXPECT_TRUE(rig->isBlending()) << name;
        RunFor(FarmCameraPrefab::kBlendSeconds + 0.1f);
        EXPECT_NEAR(glm::distance(Seen(Aim(building)), glm::vec2(0.5f)), 0.f, 1e-3f) << name;

        if (isBuilding)
            director->HideTarget();
        else
            director->HideTargetCustomer();
        Step();
        EXPECT_EQ(rig->liveCamera(), director->mainCam.Get()) << name;
        RunFor(FarmCameraPrefab::kBlendSeconds + 0.1f);
        EXPECT_NEAR(glm::distance(Seen(Aim(farmer->transform())), glm::vec2(0.5f)), 0.f, 1e-3f) << name;
    }
    // A hide with nothing shown changes nothing.
    director->HideTarget();
    director->HideTargetCustomer();
    Step();
    EXPECT_EQ(rig->liveCamera(), director->mainCam.Get());
    EXPECT_FALSE(manager->pauseControl);
}

// The pan travels from the farmer to the target in 1 s at an even pace, looks at it for 2 s and
// returns; the farmer cannot walk meanwhile, even when a closing panel hands the controls back
// in the middle of it.
TEST_F(CameraOverviewTest, TheTutorialPanHoldsTheFarmerForThreeSecondsThenLetsGo) {
    const glm::vec3 from = farmer->transform()->position();
    const Transform* spot = director->posCameraFollow.Get();
    director->ViewTargetTutorial(building);
    EXPECT_TRUE(manager->pauseControl);
    EXPECT_TRUE(director->IsTutorialRunning());
    // The level-up panel that asked for the pan closes right after.
    manager->pauseControl = false;
    Input::InjectKey(Key::D, true);

    RunFor(0.5f);
    EXPECT_EQ(rig->liveCamera(), director->tutorialCamera.Get());
    EXPECT_NEAR(glm::distance(spot->position(), (from + building->position()) * 0.5f), 0.f, 0.25f);
    RunFor(0.6f);
    EXPECT_NEAR(glm::distance(spot->position(), building->position()), 0.f, 1e-4f);
    RunFor(1.7f);  // 2.8 s in
    EXPECT_TRUE(manager->pauseControl);
    EXPECT_NEAR(glm::distance(Seen(Aim(building)), glm::vec2(0.5f)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(farmer->transform()->position(), from), 0.f, 1e-3f) << "the farmer walked";

    RunFor(0.3f);  // 3.1 s in
    EXPECT_FALSE(manager->pauseControl);
    EXPECT_FALSE(director->IsTutorialRunning());
    EXPECT_EQ(rig->liveCamera(), director->mainCam.Get());
    RunFor(0.5f);
    Input::InjectKey(Key::D, false);
    EXPECT_GT(farmer->transform()->position().x, from.x + 1.f) << "the farmer walks again";
}

// A second pan before the first is over starts again from the farmer and holds the farmer for
// its own three seconds.
TEST_F(CameraOverviewTest, ASecondPanReplacesTheFirst) {
    Transform* other = GameObject::Create("Other")->transform();
    other->SetPosition({8.f, 0.f, 12.f});
    director->ViewTargetTutorial(building);
    RunFor(2.f);
    director->ViewTargetTutorial(other);
    RunFor(1.5f);  // past where the first would have let go
    EXPECT_TRUE(manager->pauseControl);
    EXPECT_NEAR(glm::distance(director->posCameraFollow->position(), other->position()), 0.f, 1e-4f);
    RunFor(1.6f);
    EXPECT_FALSE(manager->pauseControl);
    EXPECT_EQ(rig->liveCamera(), director->mainCam.Get());
}

TEST_F(CameraOverviewTest, ANameIsPannedToOnlyWhenItIsTheTargetsOwn) {
    EXPECT_FALSE(CameraOverview::ViewTargetTutorialIfNamed("Elsewhere", building));
    EXPECT_FALSE(CameraOverview::ViewTargetTutorialIfNamed("", building));
    EXPECT_FALSE(CameraOverview::ViewTargetTutorialIfNamed("Building", nullptr));
    Step();
    EXPECT_FALSE(director->IsTutorialRunning());
    EXPECT_FALSE(manager->pauseControl);
    EXPECT_EQ(rig->liveCamera(), director->mainCam.Get());

    EXPECT_TRUE(CameraOverview::ViewTargetTutorialIfNamed("Building", building));
    EXPECT_TRUE(director->IsTutorialRunning());
}

}  // namespace
}  // namespace hm
