/*
 * Checks which event strings two attribution services hand to their sinks, and how often the
 * session connects. The fixture gives each service its own recording sink, so a test calls the
 * static TenjinController operations or the SingularManager instance and then compares what
 * arrived, in order. Connecting and the bulk coroutine depend on frames, so those tests advance
 * the world before they look at the counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/services/AttributionSink.h"
#include "game/services/SingularManager.h"
#include "game/services/TenjinController.h"
#include "game/services/Tenjin_Manager.h"
#include "tests/support/WorldTest.h"

using namespace hm;
using Lines = std::vector<std::string>;

namespace {

// Keeps every string in call order, repeats included, so comparing the whole vector checks order
// and number as well as text.
class RecordingSink : public AttributionSink {
public:
    Lines sent;
    int connects = 0;
    void Send(const std::string& eventName) override { sent.push_back(eventName); }
    void Connect() override { ++connects; }
};

class AttributionTest : public hm::test::WorldTest {
protected:
    void SetUp() override {
        // The scope closes only when SetUp returns, by which time all five objects exist and both
        // sinks are assigned.
        World::BuildScope build(*world);
        tenjinSink = GameObject::Create("TenjinSink")->AddComponent<RecordingSink>();
        singularSink = GameObject::Create("SingularSink")->AddComponent<RecordingSink>();
        TenjinController* tenjin = GameObject::Create("TenjinController")->AddComponent<TenjinController>();
        tenjin->sink = tenjinSink;
        singular = GameObject::Create("SingularManager")->AddComponent<SingularManager>();
        singular->sink = singularSink;
        GameObject::Create("Tenjin_Manager")->AddComponent<Tenjin_Manager>();
    }

    RecordingSink* tenjinSink = nullptr;
    RecordingSink* singularSink = nullptr;
    SingularManager* singular = nullptr;
};

TEST_F(AttributionTest, EachOperationSendsItsNameToItsService) {
    TenjinController::LevelUp(7);
    singular->LevelCompleted(7);
    TenjinController::SpinWheel("SpinWheel_turnFree");
    singular->SpinWheel("SpinWheel_turnFree");
    TenjinController::CustomEvent("OpenDecor");
    TenjinController::CustomEvent("GemShopOpened");
    EXPECT_EQ(tenjinSink->sent, (Lines{"Level_Up_7", "SpinWheel_turnFree", "CustomEvent_OpenDecor",
                                       "CustomEvent_GemShopOpened"}));
    // Two of these four come from calls on TenjinController alone: CustomEvent also reaches the
    // other service. The name arrives there with its prefix already on and gets a second one, so
    // OpenDecor becomes CustomEvent_CustomEvent_OpenDecor_farm. LevelUp and the wheel are not
    // passed across, hence one entry each.
    EXPECT_EQ(singularSink->sent, (Lines{"level_7_completed_farm", "SpinWheel_turnFree_farm",
                                         "CustomEvent_CustomEvent_OpenDecor_farm",
                                         "CustomEvent_CustomEvent_GemShopOpened_farm"}));
}

TEST_F(AttributionTest, TheSessionConnectsAtStartAndAtEveryResume) {
    Step();
    EXPECT_EQ(tenjinSink->connects, 1);
    for (int i = 0; i < 3; ++i) {
        world->ApplicationPause(true);
        Step();
        world->ApplicationPause(false);
        Step();
    }
    // One connect at the start plus three resumes; the three pauses add none.
    EXPECT_EQ(tenjinSink->connects, 4);
}

TEST_F(AttributionTest, SendAllNamesEveryLevelAndWheelEventOnce) {
    singular->StartCoroutine(singular->SendAll());
    RunFor(9.f);
    EXPECT_TRUE(singularSink->sent.empty());
    RunFor(10.f);
    // Levels 0 to 20 make 21 entries, then one login and three wheel events: indexes 0 to 20, 21,
    // and 22 to 24.
    ASSERT_EQ(singularSink->sent.size(), 21u + 1u + 3u);
    EXPECT_EQ(singularSink->sent.front(), "level_0_completed_farm");
    EXPECT_EQ(singularSink->sent[20], "level_20_completed_farm");
    EXPECT_EQ(singularSink->sent[21], "sng_login");
    EXPECT_EQ(singularSink->sent.back(), "SpinWheel_turnAds_farm");
}

TEST_F(AttributionTest, WithoutASinkNothingBreaks) {
    singular->sink = nullptr;
    TenjinController::Instance->sink = nullptr;
    TenjinController::CustomEvent("ZoomInOut");
    singular->LevelCompleted(2);
    EXPECT_TRUE(tenjinSink->sent.empty());
    EXPECT_TRUE(singularSink->sent.empty());
}

}  // namespace
