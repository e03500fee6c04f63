/*
 * Drops, slides and pushes sphere-shaped bodies in a stepped world and compares the outcome with
 * the textbook formulas for free fall, friction and drag. Fruit builds a body from a collider and
 * a Rigidbody, the tests set its velocity or options, and RunFor or TimeToLand lets time pass
 * before position and speed are read. The last test casts rays at colliders without stepping at
 * all.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Pulls a body down harder than gravity, as falling fruit does, by writing its velocity each frame.
class ExtraGravity : public Component {
public:
    float pull = 50.f;
    // Runs once per frame and scales by the frame time, so the added acceleration is pull units/s²
    // on top of normal gravity. The object must already have a Rigidbody.
    void Update() override { GetComponent<Rigidbody>()->velocity.y -= pull * Time::deltaTime(); }
};

class RigidbodyTest : public test::WorldTest {
protected:
    GameObject* Fruit(const glm::vec3& at, float radius = 0.25f) {
        GameObject* go = GameObject::Create("fruit");
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = radius;
        go->AddComponent<Rigidbody>();
        return go;
    }
    // Seconds until the body reaches the ground.
    float TimeToLand(GameObject* go) {
        // The position is the sphere's centre, so a landed body rests at y = radius. The extra
        // 0.002 lets the loop end on a body that settles slightly above that.
        const float radius = go->GetComponent<SphereCollider>()->radius;
        float t = 0.f;
        // The ten-second cap ends the loop for a body that never lands; the result is then about
        // 10, and otherwise it is a whole number of frames.
        while (t < 10.f && go->transform()->position().y > radius + 2e-3f) {
            Step();
            t += kFrame;
        }
        return t;
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndLandsOnThePlane) {
    GameObject* fruit = Fruit({0, 10, 0});
    RunFor(0.5f);
    // Half a second of free fall: about 10 - g t² / 2 = 8.77 (one fixed step of slack).
    EXPECT_NEAR(fruit->transform()->position().y, 10.f - 0.5f * 9.81f * 0.25f, 0.25f);
    RunFor(3.f);
    EXPECT_NEAR(fruit->transform()->position().y, 0.25f, 2e-3f);
    // Landing has to clear the fall speed. If gravity kept adding to it at rest, it would grow by
    // 9.81 units/s every second.
    EXPECT_NEAR(fruit->GetComponent<Rigidbody>()->velocity.y, 0.f, 1e-3f);
    RunFor(1.f);
    EXPECT_NEAR(fruit->transform()->position().y, 0.25f, 2e-3f) << "it rests without sinking";
}

TEST_F(RigidbodyTest, ExtraGravityMakesFruitLandSooner) {
    const float plain = TimeToLand(Fruit({0, 10, 0}));
    // Five units to the side, so it does not land on the first fruit, which is still there.
    GameObject* fast = Fruit({5, 10, 0});
    fast->AddComponent<ExtraGravity>();
    const float pulled = TimeToLand(fast);
    // The centre falls 10 - 0.25 = 9.75 units, giving about 1.41 s under plain gravity and 0.57 s
    // with the pull of 50 added.
    EXPECT_NEAR(plain, std::sqrt(2.f * 9.75f / 9.81f), 0.05f);
    EXPECT_NEAR(pulled, std::sqrt(2.f * 9.75f / 59.81f), 0.05f);
    EXPECT_NEAR(fast->transform()->position().y, 0.25f, 2e-3f);
}

TEST_F(RigidbodyTest, LandsOnSolidCollidersAndNeverTunnels) {
    GameObject* crate = GameObject::Create("crate");
    crate->transform()->SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    GameObject* fruit = Fruit({0, 5, 0});
    RunFor(2.f);
    EXPECT_NEAR(fruit->transform()->position().y, 1.25f, 2e-3f);

    GameObject* roof = GameObject::Create("roof");
    roof->transform()->SetPosition({4, 3, 0});
    roof->AddComponent<BoxCollider>()->size = {2, 0.05f, 2};
    GameObject* bullet = Fruit({4, 50, 0}, 0.1f);
    // At 400 units/s and 50 fixed steps a second, the body covers 8 units per step, while the roof
    // is 0.05 thick. Testing the end positions alone would miss it.
    bullet->GetComponent<Rigidbody>()->velocity = {0, -400, 0};
    RunFor(1.f);
    EXPECT_NEAR(bullet->transform()->position().y, 3.025f + 0.1f, 2e-3f);
}

TEST_F(RigidbodyTest, FrictionStopsASlidingBodyAndDragSlowsAFallingOne) {
    GameObject* fruit = Fruit({0, 0.25f, 0});
    // Friction of 0.6 * 9.81 = 5.9 units/s² uses up this speed in about half a second, so the body
    // has long been at rest when it is checked.
    fruit->GetComponent<Rigidbody>()->velocity = {3, 0, 0};
    RunFor(3.f);
    EXPECT_NEAR(glm::length(fruit->GetComponent<Rigidbody>()->velocity), 0.f, 1e-3f);
    // Decelerating at friction × g from 3 units/s covers about 9 / (2 · 0.6 · 9.81) = 0.76.
    EXPECT_NEAR(fruit->transform()->position().x, 0.76f, 0.1f);

    GameObject* feather = Fruit({5, 100, 0});
    feather->GetComponent<Rigidbody>()->drag = 5.f;
    // With a drag of 5 the speed closes in on its limit with a time constant of 1 / 5 = 0.2 s, so
    // three seconds are ample. The fall covers about 6 of the 100 units, well short of the ground.
    RunFor(3.f);
    // Terminal speed g / drag ≈ 2 units/s.
    EXPECT_NEAR(feather->GetComponent<Rigidbody>()->velocity.y, -9.81f / 5.f, 0.1f);
}

TEST_F(RigidbodyTest, KinematicAndNoGravityBodiesStayPut) {
    GameObject* a = Fruit({0, 5, 0});
    a->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* b = Fruit({2, 5, 0});
    b->GetComponent<Rigidbody>()->useGravity = false;
    RunFor(1.f);
    // Compared exactly, without a tolerance: these bodies must not be moved even by a rounding
    // error.
    EXPECT_EQ(a->transform()->position().y, 5.f);
    EXPECT_EQ(b->transform()->position().y, 5.f);

    b->GetComponent<Rigidbody>()->AddForce({0, 0, 10}, ForceMode::Impulse);
    // The impulse shows in the velocity at once, without a step. 10 turns into 10 units/s because
    // the default mass is 1.
    EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity.z, 10.f, 1e-5f);
}

TEST_F(RigidbodyTest, RaycastFindsTheNearestSolidAndPassesTriggers) {
    GameObject* zone = GameObject::Create("zone");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {2, 2, 2};
    GameObject* near = GameObject::Create("near");
    near->transform()->SetPosition({0, 0, 5});
    near->AddComponent<BoxCollider>();
    GameObject* far = GameObject::Create("far");
    far->transform()->SetPosition({0, 0, 9});
    far->AddComponent<SphereCollider>();

    RaycastHit hit;
    // The ray crosses the trigger at z = -1 to 1 first and must go on to the near box, whose face
    // at 4.5 is 9.5 from the origin.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    // A reach of 9 ends half a unit before that face; the next ray passes above both solids.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 9.f, hit));
    EXPECT_FALSE(Physics::Raycast({0, 3, -5}, {0, 0, 1}, 100.f, hit));
}

}  // namespace
}  // namespace hm
