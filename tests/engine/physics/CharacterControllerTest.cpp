/*
 * Tests CharacterController inside a running world, both through a Steering component that moves
 * it every frame and through direct Move calls. Steering reads the grounded state, builds the
 * frame's motion from it and hands that to Move, whose outcome sets the grounded state for the
 * next frame. Tests place farmers and box buildings, step the world, then compare the transform,
 * the flags and the grounded count with the geometry.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Steers like the farmer: grounded frames take the input as the new motion, gravity is added to
// the vertical part every frame, and the whole motion is scaled by the speed.
class Steering : public Component {
public:
    glm::vec2 input{0.f};
    float speed = 4.f;
    float gravity = -2.f;
    glm::vec3 moveDirection{0.f};
    int groundedFrames = 0;

    void Update() override {
        auto* controller = GetComponent<CharacterController>();
        // The state read here was left by the previous Move. Replacing the whole vector also
        // zeroes y, so fall speed does not pile up on the ground; in the air the old horizontal
        // motion carries on and new input is ignored.
        if (controller->isGrounded()) moveDirection = {input.x, 0, input.y};
        moveDirection.y += gravity * Time::deltaTime();
        // Gravity is part of the scaled vector, so the default fall accelerates at -2 * 4 = -8
        // units/s².
        controller->Move(moveDirection * speed * Time::deltaTime());
        if (controller->isGrounded()) ++groundedFrames;
    }
};

class CharacterControllerTest : public test::WorldTest {
protected:
    // The position given is that of the feet: a farmer standing on y = 0 has y = 0. The steering
    // pointer follows the farmer made last.
    GameObject* Farmer(const glm::vec3& at) {
        GameObject* go = GameObject::Create("farmer");
        go->transform()->SetPosition(at);
        go->AddComponent<CharacterController>();
        steering = go->AddComponent<Steering>();
        return go;
    }
    GameObject* Building(const glm::vec3& center, const glm::vec3& size) {
        GameObject* go = GameObject::Create("building");
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    Steering* steering = nullptr;
};

TEST_F(CharacterControllerTest, FallsUnderGravityAndReportsGrounded) {
    GameObject* farmer = Farmer({0, 3, 0});
    auto* controller = farmer->GetComponent<CharacterController>();
    // Ten frames of 1/60 s at 8 units/s² drop the farmer by about 0.12, so it is still high in the
    // air.
    Step(10);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_LT(farmer->transform()->position().y, 3.f);
    ASSERT_TRUE(world->RunUntil([&] { return controller->isGrounded(); }, 10.f));
    EXPECT_NEAR(farmer->transform()->position().y, 0.f, 2e-3f);
    // Standing still it stays grounded on every frame, without sinking.
    const int before = steering->groundedFrames;
    // Each frame still asks for a drop of 2 / 60 * 4 / 60, about 0.0022. If those drops got
    // through, 60 frames would sink the farmer by 0.13, far beyond the tolerance below.
    Step(60);
    EXPECT_EQ(steering->groundedFrames - before, 60);
    EXPECT_NEAR(farmer->transform()->position().y, 0.f, 2e-3f);
}

TEST_F(CharacterControllerTest, WalksAlongABuildingWithoutEnteringIt) {
    GameObject* farmer = Farmer({0, 0, 0});
    Building({3, 2, 0}, {2, 4, 20});  // its near face at x = 2
    // Each axis gets 4 * 0.707 = 2.83 units/s, so the wall is reached after about half a second
    // and three seconds take z to about 8.5.
    steering->input = glm::normalize(glm::vec2(1, 1));
    for (int i = 0; i < 180; ++i) {
        Step();
        const glm::vec3 p = farmer->transform()->position();
        ASSERT_LE(p.x, 2.f - 0.5f + 2e-3f) << "frame " << i;
    }
    const glm::vec3 p = farmer->transform()->position();
    EXPECT_GT(p.z, 6.f) << "it keeps walking along the wall";
    EXPECT_TRUE(farmer->GetComponent<CharacterController>()->isGrounded());
}

TEST_F(CharacterControllerTest, ALongMoveStopsAtTheWall) {
    GameObject* farmer = Farmer({0, 0, 0});
    Building({6, 2, 0}, {0.1f, 4, 20});
    Step();
    // The near face is at 6 - 0.05 = 5.95, which holds the centre near 5.45 although the move is a
    // thousand times longer than the wall is thick.
    const uint8_t flags = farmer->GetComponent<CharacterController>()->Move({100, 0, 0});
    EXPECT_TRUE(flags & CollisionSides);
    EXPECT_LT(farmer->transform()->position().x, 6.f - 0.5f);
}

TEST_F(CharacterControllerTest, WallsPlacedThisFrameAndScaleAreSeen) {
    GameObject* farmer = Farmer({0, 0, 0});
    Step();
    // A crate scaled up by its object: 1 unit of size times 4 reaches x = 3 - 2 = 1.
    GameObject* crate = Building({3, 2, 0}, {1, 1, 1});
    crate->transform()->SetLocalScale({4, 4, 4});
    // No Step runs between creating the crate and this call, so Move has to work from the
    // collider's present position and scale, not from what the last step saw.
    farmer->GetComponent<CharacterController>()->Move({3, 0, 0});
    EXPECT_NEAR(farmer->transform()->position().x, 0.5f, 2e-3f);
}

TEST_F(CharacterControllerTest, ItsOwnChildrenDoNotBlockIt) {
    GameObject* farmer = Farmer({0, 0, 0});
    GameObject* basket = GameObject::Create("basket", farmer->transform());
    // The basket spans z = 0.35 to 0.85 and so reaches into the capsule's radius of 0.5. Treated
    // as an obstacle, it would get in the way of the move.
    basket->transform()->SetLocalPosition({0, 1, 0.6f});
    basket->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Step();
    farmer->GetComponent<CharacterController>()->Move({0, 0, 3});
    EXPECT_NEAR(farmer->transform()->position().z, 3.f, 1e-3f);
}

TEST_F(CharacterControllerTest, DisabledControllerDoesNotMove) {
    GameObject* farmer = Farmer({0, 0, 0});
    auto* controller = farmer->GetComponent<CharacterController>();
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({5, 0, 0}), CollisionNone);
    EXPECT_EQ(farmer->transform()->position().x, 0.f);
}

TEST_F(CharacterControllerTest, GroundPlaneCanBeRaisedOrReplacedByAGroundCollider) {
    GameObject* farmer = Farmer({0, 5, 0});
    Step();
    PhysicsWorld& physics = *World::Current().GetSystem<PhysicsWorld>();
    physics.groundPlane = false;
    Building({0, -0.5f, 0}, {10, 1, 10});  // a ground slab with its top at y = 0
    ASSERT_TRUE(
        world->RunUntil([&] { return farmer->GetComponent<CharacterController>()->isGrounded(); }, 10.f));
    EXPECT_NEAR(farmer->transform()->position().y, 0.f, 2e-3f);
    // Walking off the slab, with no plane under it, the farmer falls.
    steering->input = {1, 0};
    // The slab ends at x = 5, which takes about 1.25 s at 4 units/s. The rest of the three seconds
    // is left for the fall.
    RunFor(3.f);
    EXPECT_LT(farmer->transform()->position().y, -1.f);
}

}  // namespace
}  // namespace hm
