/*
 * Checks how a CameraRig picks one of several virtual cameras and drives the real camera on the
 * same object from it. The views made here follow and look at one shared target, so a view's
 * expected position is the target's position plus its offset. Tests change priorities, activity or
 * view settings, step the world, then read the camera's position and field of view. Blend progress
 * is counted in frames, at 60 to the second.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class CameraRigTest : public test::WorldTest {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
        rig = go->AddComponent<CameraRig>();
        // A blend of one second makes 15 steps a quarter of the way, which the blend test relies
        // on.
        rig->blendTime = 1.f;
        target = GameObject::Create("Target")->transform();
        target->SetPosition({2.f, 0.f, 3.f});
    }
    // The view is active as soon as it is made, so it takes part in the choice at the next step.
    VirtualCamera* AddView(const char* name, int priority, glm::vec3 offset, float fov) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->follow = target;
        v->lookAt = target;
        v->followOffset = offset;
        v->fieldOfView = fov;
        return v;
    }
    glm::vec3 CameraPos() const { return camera->transform()->position(); }

    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraRigTest, TheHighestPriorityActiveViewIsLive) {
    VirtualCamera* low = AddView("Low", 10, {0.f, 10.f, -8.f}, 60.f);
    VirtualCamera* high = AddView("High", 20, {0.f, 4.f, -3.f}, 40.f);
    Step();
    EXPECT_EQ(rig->liveCamera(), high);
    // An inactive view drops out whatever its priority, so the choice falls to 10 although 20
    // still exists.
    high->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(rig->liveCamera(), low);
    // A tie goes to the view activated last.
    VirtualCamera* tie = AddView("Tie", 10, {5.f, 5.f, 0.f}, 50.f);
    Step();
    EXPECT_EQ(rig->liveCamera(), tie);
}

TEST_F(CameraRigTest, TheFirstViewCutsInAndAimsAtItsTarget) {
    AddView("Follow", 10, {0.f, 10.f, -8.f}, 55.f);
    Step();
    // With no earlier view to blend from, the rig jumps straight to the first one.
    EXPECT_FALSE(rig->isBlending());
    // The target at (2, 0, 3) plus the offset (0, 10, -8) gives (2, 10, -5).
    EXPECT_NEAR(glm::distance(CameraPos(), glm::vec3(2.f, 10.f, -5.f)), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 55.f);
    glm::vec3 v = camera->WorldToViewportPoint(target->position());
    // The middle of the viewport is (0.5, 0.5), so the camera points exactly at the target.
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    // It keeps following.
    target->SetPosition({-1.f, 0.f, 0.f});
    Step();
    // A single step is enough to arrive: following a moved target is neither damped nor treated as
    // a blend.
    EXPECT_NEAR(glm::distance(CameraPos(), glm::vec3(-1.f, 10.f, -8.f)), 0.f, 1e-4f);
}

TEST_F(CameraRigTest, ChangingTheLiveViewBlendsWithEaseInAndOut) {
    AddView("Far", 10, {0.f, 10.f, -8.f}, 60.f);
    Step();
    // The target stands still from here on, so both ends of the blend are fixed: (2, 10, -5) and
    // (2, 3, 0).
    glm::vec3 from = CameraPos();
    VirtualCamera* close = AddView("Close", 20, {0.f, 3.f, -3.f}, 30.f);
    glm::vec3 to = target->position() + close->followOffset;
    Step();  // the blend starts
    EXPECT_TRUE(rig->isBlending());
    // The first frame of a blend still shows the old view, so a switch causes no jump.
    EXPECT_NEAR(glm::distance(CameraPos(), from), 0.f, 1e-4f);

    // Share of the path covered, from 0 at the old view to 1 at the new one. It is a true share
    // only because the camera moves along the straight line between them.
    auto share = [&] { return glm::distance(CameraPos(), from) / glm::distance(to, from); };
    Step(15);  // a quarter of the way in time
    float quarter = share();
    EXPECT_GT(quarter, 0.05f);
    EXPECT_LT(quarter, 0.25f);  // eased in: behind the clock
    Step(15);
    // The easing is symmetric, so half the time gives half the way, and the field of view is then
    // (60 + 30) / 2 = 45.
    EXPECT_NEAR(share(), 0.5f, 0.02f);
    EXPECT_NEAR(camera->fieldOfView, 45.f, 0.5f);
    Step(15);
    EXPECT_GT(share(), 0.75f);  // eased out: ahead of the clock
    // This makes 61 frames since the start, one more than the blend needs, so rounding in the
    // summed frame times cannot leave it unfinished.
    Step(16);
    EXPECT_FALSE(rig->isBlending());
    EXPECT_NEAR(glm::distance(CameraPos(), to), 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.f);

    // Switching the close-up off blends back.
    close->gameObject()->SetActive(false);
    Step(2);
    EXPECT_TRUE(rig->isBlending());
    // With the two steps above this is 72 frames, comfortably longer than the 60 of a blend.
    Step(70);
    EXPECT_NEAR(glm::distance(CameraPos(), from), 0.f, 1e-3f);
}

TEST_F(CameraRigTest, FieldOfViewChangesOfTheLiveViewReachTheCamera) {
    VirtualCamera* v = AddView("Follow", 10, {0.f, 10.f, -8.f}, 60.f);
    Step();
    // The live view stays the same, so no blend starts and the new value must arrive within one
    // step.
    v->fieldOfView = 80.f;
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.f);
}

TEST_F(CameraRigTest, WithNoViewTheCameraStaysPut) {
    camera->transform()->SetPosition({1.f, 2.f, 3.f});
    Step(3);
    EXPECT_EQ(rig->liveCamera(), nullptr);
    // The comparison is exact, because a rig with no view must not write to the transform at all.
    EXPECT_EQ(CameraPos(), glm::vec3(1.f, 2.f, 3.f));
}

}  // namespace
}  // namespace hm
