/*
 * Checks the transform hierarchy against poses worked out by hand: world and local values through
 * a parent, Euler conversion, reparenting, sibling order, path lookup and the active state passed
 * down to children. Each test builds a small tree with GameObject::Create, and vectors are
 * compared within a tolerance because rotations leave rounding errors.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

using TransformTest = test::WorldTest;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale(glm::vec3(2.f));
    // Scale acts first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to
    // (2, 0, 0) and moves to (12, 0, 0).
    c->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z (forward) to +X (right).
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    // The inverse way: the offset (0, 0, -4) from the parent turns back to (4, 0, 0) and halves to
    // (2, 0, 0).
    c->SetPosition({10, 0, -4});
    ExpectNear(c->localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, EulerRoundTripsInYxzOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 200, 30}, {350, 90, 5}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::EulerToQuat(e);
        const glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        // q and -q are the same rotation, so a dot product of -1 counts as a match too.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({10, 200, 30})), {10, 200, 30}, 1e-2f);
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetPosition({5, 0, 0});
    b->SetPosition({1, 2, 3});
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 2, 3});
    ExpectNear(b->localPosition(), {-4, 2, 3});
    // Without keeping the world pose, the local (-4, 2, 3) stays as it is and becomes the world
    // position.
    b->SetParent(nullptr, false);
    ExpectNear(b->position(), {-4, 2, 3});
    EXPECT_EQ(a->childCount(), 0);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* x = GameObject::Create("x", root)->transform();
    Transform* y = GameObject::Create("y", root)->transform();
    GameObject::Create("z", y);
    EXPECT_EQ(root->GetChild(0), x);
    EXPECT_EQ(root->GetChild(1), y);
    EXPECT_EQ(root->GetChild(2), nullptr);
    y->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), y);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    EXPECT_EQ(root->Find("y/z")->gameObject()->name, "z");
    EXPECT_EQ(root->Find("x/z"), nullptr);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* c = GameObject::Create("c");
    EXPECT_TRUE(c->activeInHierarchy());
    c->transform()->SetParent(off->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // A cycle is refused.
    off->transform()->SetParent(c->transform());
    // c already hangs below off, so off must remain a root.
    EXPECT_EQ(off->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace hm
