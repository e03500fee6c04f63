#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerPrefSave.h"
#include "game/prefabs/ui/NeedBreakPrefab.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UINeedBreak.h"
#include "tests/game/services/ScriptedAdNetwork.h"
#include "tests/game/ui/UiTestWorld.h"

namespace hm {
namespace {

// The break prompt as the advertising service opens it, tapped through the real buttons.
class UINeedBreakTest : public test::UiTestWorld {
protected:
    static constexpr float kTimer = 60.f;

    void SetUp() override {
        UiTestWorld::SetUp();
        PlayerPrefSave::SetCountPlayGame(3);
        GameObject* go = GameObject::Create("AdManager");
        net = go->AddComponent<test::ScriptedAdNetwork>();
        ads = go->AddComponent<AdManager>();
        ads->network = net;
        ads->timer = kTimer;
        prompt = NeedBreakPrefab::Build(canvas->transform());
        ads->uiNeedBreak = prompt;
        Step();
        net->Initialized();
    }
    bool Shown() const { return prompt->popup->IsShown(); }
    Button* Find(const char* name) const {
        return prompt->transform()->Find(std::string("Panel/") + name)->GetComponent<Button>();
    }
    // Runs until the prompt opens; the seconds it took, or a negative number if it did not. Then
    // lets its panel pop in, so the buttons are where a finger finds them.
    float SecondsToPrompt(float maxSeconds) {
        const float from = Time::time();
        if (!world->RunUntil([&] { return Shown(); }, maxSeconds, kFrame)) return -1.f;
        const float took = Time::time() - from;
        RunFor(BaseUI::kFadeSeconds + 0.1f);
        return took;
    }

    test::ScriptedAdNetwork* net = nullptr;
    AdManager* ads = nullptr;
    UINeedBreak* prompt = nullptr;
};

TEST_F(UINeedBreakTest, WatchingRestartsTheBreakClockAndClosingLeavesItFarOff) {
    EXPECT_NEAR(SecondsToPrompt(2.f * kTimer), kTimer, 0.05f);
    EXPECT_NEAR(ads->interval, -999.f + BaseUI::kFadeSeconds + 0.1f, 0.05f);

    // No advertisement ready: the prompt stays open, the clock untouched.
    Tap(Find("BtnWatch"));
    EXPECT_TRUE(Shown());
    EXPECT_LT(ads->interval, 0.f);

    // Watched to its reward: the prompt closes by itself and the next one is a timer away.
    net->LoadRewarded();
    Tap(Find("BtnWatch"));
    ASSERT_EQ(net->Names("ShowRewardedAd").size(), 1u);
    EXPECT_TRUE(Shown()) << "open until the reward";
    test::ScriptedAdNetwork::Raise(net->rewardedEvents.receivedReward);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(ads->interval, 0.f);
    RunFor(1.f);
    EXPECT_NEAR(SecondsToPrompt(2.f * kTimer), kTimer - 1.f, 0.05f);
    EXPECT_EQ(net->Names("ShowRewardedAd").size(), 1u);

    // Closed without watching: the clock stands where the service put it.
    Tap(Find("BtnClose"));
    EXPECT_FALSE(Shown());
    EXPECT_LT(ads->interval, -990.f);
    EXPECT_LT(SecondsToPrompt(900.f), 0.f);
    // The clock is a float summed frame by frame: over a thousand seconds it drifts a little.
    EXPECT_NEAR(SecondsToPrompt(200.f), 999.f + kTimer - 900.f - BaseUI::kFadeSeconds - 0.1f, 1.f);
}

}  // namespace
}  // namespace hm
