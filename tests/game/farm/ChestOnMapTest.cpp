/*
 * Checks the two kinds of chest on the farm map: one offers a bundle that depends on a colour
 * changing with time, the other opens its lid and posts its own transform. Place builds a chest
 * from its prefab, and a listener component records what is posted. The tests call OnTriggerEnter
 * and OnTriggerExit directly with a collider, so no physics contact is needed, and read the
 * animations as angles, heights and scales after letting time run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/commerce/PlayerController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/ChestOnMap.h"
#include "game/prefabs/ChestPrefab.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm {
namespace {

// What the chests post.
class ChestListener : public Component {
public:
    std::vector<int> bundles;
    // Plain pointers to the chests that posted, not owned and only compared by address.
    std::vector<Transform*> golds;
    void OnEnable() override {
        auto* bus = Observer::EventDispatcher::Instance();
        bus->RegisterListener<EventID::OnBundle, &ChestListener::Bundle>(this);
        bus->RegisterListener<EventID::OnRewardGold, &ChestListener::Gold>(this);
    }
    void Bundle(int index) { bundles.push_back(index); }
    void Gold(Transform* chest) { golds.push_back(chest); }
};

class Chest : public test::FarmTest {
protected:
    // Level 3 is the lowest at which chests are shown. The farmer is known by its tag, so a bare
    // collider on a tagged object is enough.
    Chest() {
        PlayerPrefSave::SetLevelCurrent(3);
        listener = GameObject::Create("Listener")->AddComponent<ChestListener>();
        GameObject* body = GameObject::Create("Farmer");
        body->tag = PlayerController::kTag;
        farmer = body->AddComponent<BoxCollider>();
    }
    ChestOnMap* Place(bool rewarded) {
        nlohmann::json values = {{"name", rewarded ? "ChestReward" : "ChestBundle"},
                                 {"position", {4.f, 0.f, -7.f}},
                                 {"isRewardedChest", rewarded}};
        ChestOnMap* chest = Template(ChestPrefab::kName, &ChestPrefab::Build, values)
                                .Instantiate(nullptr)
                                ->GetComponent<ChestOnMap>();
        Step();
        return chest;
    }
    // Which coloured variant is on show, or −1.
    static int Shown(const ChestOnMap& chest) {
        // More than one visible variant gives -2, which equals no index and so fails the
        // comparison in the test.
        int shown = -1;
        for (size_t i = 0; i < chest.chestVisuals.size(); ++i)
            if (chest.chestVisuals[i]->activeSelf()) shown = shown == -1 ? int(i) : -2;
        return shown;
    }
    // The lid's turn about X, in (−180, 180].
    static float LidAngle(const ChestOnMap& chest) {
        // fmod keeps the sign, so both ends need folding: 270 becomes 270 - 360 = -90, and -270
        // becomes 90.
        const float x = std::fmod(chest.chestLid->localEulerAngles().x, 360.f);
        return x > 180.f ? x - 360.f : (x <= -180.f ? x + 360.f : x);
    }
    static float Rise(const ChestOnMap& chest) { return chest.chest->localPosition().y - chest.originPos.y; }

    ChestListener* listener = nullptr;
    BoxCollider* farmer = nullptr;
};

TEST_F(Chest, AColourChestOffersTheBundleOfTheColourAfterTheOneOnShow) {
    ChestOnMap* chest = Place(false);
    struct Case {
        float wait;
        int shown;
        int posted;
    };
    // The colour changes at once and then every 3 s; what is posted is always one ahead.
    for (const Case& c : {Case{0.f, 0, 1}, Case{3.f, 1, 2}, Case{3.f, 2, 0}, Case{3.f, 0, 1}}) {
        RunFor(c.wait);
        EXPECT_EQ(Shown(*chest), c.shown);
        listener->bundles.clear();
        chest->OnTriggerEnter(*farmer);
        // The exit makes the next round's call count as a new arrival.
        chest->OnTriggerExit(*farmer);
        EXPECT_EQ(listener->bundles, std::vector<int>{c.posted});
    }
    EXPECT_TRUE(listener->golds.empty());
}

TEST_F(Chest, ARewardedChestOpensItsLidPostsItselfAndHopsAgainOnceLeft) {
    ChestOnMap* chest = Place(true);
    // The attention hop every 5 s: up 3 in half a second, back in 0.3 s.
    RunFor(5.45f);
    // The first hop starts at 5 s, so this is 0.45 s into the rise. It is over at 5 + 0.5 + 0.3 =
    // 5.8 s, before the next check at 6.05 s.
    EXPECT_GT(Rise(*chest), 2.f);
    RunFor(0.6f);
    EXPECT_NEAR(Rise(*chest), 0.f, 0.05f);

    chest->OnTriggerEnter(*farmer);
    EXPECT_EQ(listener->golds, std::vector<Transform*>{chest->transform()});
    EXPECT_TRUE(listener->bundles.empty());
    RunFor(0.6f);
    EXPECT_NEAR(LidAngle(*chest), -90.f, 1.f);
    // No hop while the farmer stands there.
    RunFor(6.f);
    EXPECT_NEAR(Rise(*chest), 0.f, 0.01f);
    EXPECT_NEAR(chest->chest->localScale().x, chest->originScale.x * 1.15f, 0.01f);

    chest->OnTriggerExit(*farmer);
    RunFor(0.6f);
    EXPECT_NEAR(LidAngle(*chest), 0.f, 1.f);
    EXPECT_NEAR(chest->chest->localScale().x, chest->originScale.x, 0.01f);
    RunFor(4.9f);
    // This is 0.6 + 4.9 = 5.5 s after the exit, the top of a hop, so the wait counts from the exit
    // and not from the earlier rhythm.
    EXPECT_GT(Rise(*chest), 2.f) << "the hop starts again 5 s after leaving";

    // It is never used up.
    chest->OnTriggerEnter(*farmer);
    EXPECT_EQ(listener->golds.size(), 2u);
}

TEST_F(Chest, ChestsStandOnTheFarmFromLevelThree) {
    ChestOnMap* chest = Place(false);
    for (int level : {1, 2, 3, 7}) {
        // The level changes under a chest that already stands, so the chest has to keep following
        // it. Scale 0 hides the chest, and it returns when the level rises.
        PlayerPrefSave::SetLevelCurrent(level);
        Step();
        EXPECT_EQ(chest->transform()->localScale().x, level > 2 ? 1.f : 0.f) << level;
    }
}

TEST_F(Chest, OnlyTheFarmersBodyOpensIt) {
    ChestOnMap* chest = Place(true);
    GameObject* other = GameObject::Create("Customer");
    // The same kind of collider as the farmer's but without the tag, so the tag alone makes the
    // difference.
    BoxCollider* stranger = other->AddComponent<BoxCollider>();
    chest->OnTriggerEnter(*stranger);
    EXPECT_TRUE(listener->golds.empty());
}

}  // namespace
}  // namespace hm
