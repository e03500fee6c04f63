/*
 * Checks the pool's rules for handing out, reusing and forgetting objects. Each test describes a
 * prefab through Puff, takes objects with GetFreeObject, gives them back by making them inactive,
 * and then compares pointers with the fixture's build count to tell a reused object from a new
 * one. The pool is reached through static calls, so its entries are shared state that the fixture
 * flushes around each test. No step returns an object explicitly: being inactive is what makes it
 * free.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/SCR_Pool.h"
#include "tests/support/WorldTest.h"

using namespace hm;

namespace {

class SCR_PoolTest : public hm::test::WorldTest {
protected:
    // The pool's entries outlive a fixture, so objects left by one test could otherwise be found
    // by the next one, whose template has the same name and values.
    void SetUp() override { SCR_Pool::Flush(); }
    void TearDown() override { SCR_Pool::Flush(); }

    // Each call makes a new template with its own builder closure. The closure holds this
    // fixture's address, so a template from here must not be used to build after the test has
    // ended.
    Template Puff(nlohmann::json values = nlohmann::json::object()) {
        return Template(
            "Puff",
            [this](const Template& t, Transform* parent) {
                ++built;
                GameObject* go = GameObject::Create("Puff", parent);
                // Carries a template value into the built object, so a test can see which values
                // it was built from; without an "x" the object sits at 0.
                go->transform()->SetLocalPosition({t.values().value("x", 0.f), 0.f, 0.f});
                return go;
            },
            std::move(values));
    }

    // Counts builder runs. A reused object leaves it unchanged, so it shows whether the pool built
    // or recycled.
    int built = 0;
};

TEST_F(SCR_PoolTest, ActiveObjectsAreNeverHandedOutTwice) {
    const Template t = Puff();
    GameObject* first = SCR_Pool::GetFreeObject(t);
    GameObject* second = SCR_Pool::GetFreeObject(t);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(built, 2);
}

// The objects are given back in the order c, a, yet a comes out first because creation order
// decides. After that a, b and c are in use again, so the last request has to build the fourth
// object.
TEST_F(SCR_PoolTest, TheFirstFreeObjectInCreationOrderIsReused) {
    const Template t = Puff();
    GameObject* a = SCR_Pool::GetFreeObject(t);
    GameObject* b = SCR_Pool::GetFreeObject(t);
    GameObject* c = SCR_Pool::GetFreeObject(t);
    c->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(SCR_Pool::GetFreeObject(t), a);
    EXPECT_EQ(SCR_Pool::GetFreeObject(t), c);
    EXPECT_NE(SCR_Pool::GetFreeObject(t), b);
    EXPECT_EQ(built, 4);
}

// No frame is stepped between giving back and asking again, so freedom must follow from the active
// flag itself and not from some update at the end of the frame.
TEST_F(SCR_PoolTest, AnObjectGivenBackInTheFrameItWasTakenIsFreeAtOnce) {
    const Template t = Puff();
    GameObject* a = SCR_Pool::GetFreeObject(t);
    a->SetActive(false);
    EXPECT_EQ(SCR_Pool::GetFreeObject(t), a);
    EXPECT_EQ(built, 1);
}

TEST_F(SCR_PoolTest, FlushForgetsEveryEntryButLeavesTheObjects) {
    const Template t = Puff();
    GameObject* old = SCR_Pool::GetFreeObject(t);
    // Made inactive before the flush on purpose: if its entry survived, this object would be the
    // one handed out next and the build count would stay at 1.
    old->SetActive(false);
    SCR_Pool::Flush();
    EXPECT_TRUE(SCR_Pool::Entries().empty());
    GameObject* fresh = SCR_Pool::GetFreeObject(t);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(old->activeSelf());
    // The reference tests true only while the object still exists, so flushing must not have
    // destroyed it.
    EXPECT_TRUE(Ref<GameObject>(old));
}

// The two templates with x = 1 are separate objects with separate closures, so a match has to come
// from the name and the values. With x = 2 a second entry appears, which makes two entries in all.
TEST_F(SCR_PoolTest, TemplatesAreTheSameWhenTheyNameTheSamePrefabAndValues) {
    GameObject* a = SCR_Pool::GetFreeObject(Puff({{"x", 1.f}}));
    a->SetActive(false);
    EXPECT_EQ(SCR_Pool::GetFreeObject(Puff({{"x", 1.f}})), a);
    GameObject* other = SCR_Pool::GetFreeObject(Puff({{"x", 2.f}}));
    EXPECT_NE(other, a);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 2.f);
    EXPECT_EQ(SCR_Pool::Entries().size(), 2u);
}

TEST_F(SCR_PoolTest, ObjectsDestroyedBehindThePoolsBackAreSkipped) {
    const Template t = Puff();
    GameObject* a = SCR_Pool::GetFreeObject(t);
    GameObject* b = SCR_Pool::GetFreeObject(t);
    b->SetActive(false);
    // Destroys the object without telling the pool, which is left with an entry for something that
    // no longer exists.
    DestroyImmediate(a);
    EXPECT_EQ(SCR_Pool::GetFreeObject(t), b);
    // The destroyed object is gone from the list as well, leaving b alone. As b is now in use, the
    // next request builds a third object.
    EXPECT_EQ(SCR_Pool::GetObjectList(t).size(), 1u);
    GameObject* c = SCR_Pool::GetFreeObject(t);
    EXPECT_NE(c, b);
    EXPECT_EQ(built, 3);
}

TEST_F(SCR_PoolTest, DeactivateAllObjectMovesObjectsToTheRootAndFreesThem) {
    const Template t = Puff();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* a = SCR_Pool::GetFreeObject(t);
    // Places the object under another parent, so that the null parent seen later must come from
    // the pool's own move.
    a->transform()->SetParent(holder->transform());
    SCR_Pool::DeactivateAllObject();
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(SCR_Pool::GetFreeObject(t), a);
}

TEST_F(SCR_PoolTest, GetObjectListMakesTheEntry) {
    const Template t = Puff();
    // Asking for the list of an unknown template gives an empty list and records an entry. The
    // request that follows fills this same entry, so the entry count stays at 1 while the list
    // grows to 1.
    EXPECT_TRUE(SCR_Pool::GetObjectList(t).empty());
    EXPECT_EQ(SCR_Pool::Entries().size(), 1u);
    SCR_Pool::GetFreeObject(t);
    EXPECT_EQ(SCR_Pool::GetObjectList(t).size(), 1u);
    EXPECT_EQ(SCR_Pool::Entries().size(), 1u);
}

}  // namespace
