/*
 * Drives the loading screen frame by frame through the events the game posts, and checks its
 * percent count, its closing and its logo pulse. The fixture builds the screen with two helper
 * components: one stores the time of each end event, the other collects the label's texts. A test
 * posts show or hide messages, steps the world and then compares both records. The screen closes
 * when two things have both happened, the count reaching 100 % and the load being reported done,
 * and the tests let either one come last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameStateManager.h"
#include "game/prefabs/ui/LoadingScreenPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"
#include "tests/game/ui/UiTestWorld.h"

namespace hm {
namespace {

using Observer::EventDispatcherExtension;

// Hears the end of the loading animation.
class EndWitness : public Component {
public:
    std::vector<float> ends;
    void OnEnable() override {
        // Registration is tied to being enabled and undone in OnDisable with the same event and
        // method, so the dispatcher holds no entry for a disabled witness.
        EventDispatcherExtension::RegisterListener<EventID::OnAnimationEndLoading, &EndWitness::OnEnd>(this);
    }
    void OnDisable() override {
        EventDispatcherExtension::RemoveListener<EventID::OnAnimationEndLoading, &EndWitness::OnEnd>(this);
    }
    void OnEnd() { ends.push_back(Time::time()); }
};

// Notes every new text of a label, once per frame.
class TextWatcher : public Component {
public:
    Ref<Text> label;
    std::vector<std::string> texts;
    void LateUpdate() override {
        // A text is stored when it differs from the last one stored, so a percent held for two
        // frames appears once. Reading in LateUpdate sees the label after the frame's updates; if
        // the count jumped two steps in one frame, the skipped text would be missing from the
        // list.
        if (label && (texts.empty() || texts.back() != label->text)) texts.push_back(label->text);
    }
};

class UILoadingTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        loading = Build(&LoadingScreenPrefab::Build)->GetComponent<UILoading>();
        witness = GameObject::Create("Witness")->AddComponent<EndWitness>();
        // This frame runs before the watcher exists, so its list opens with whatever text the
        // label holds after it.
        Step();
        watcher = GameObject::Create("Watcher")->AddComponent<TextWatcher>();
        watcher->label = loading->txtProgress;
    }
    void Post(bool show) {
        EventDispatcherExtension::PostEvent<EventID::OnShowLoading>(nullptr,
                                                                    MessageUILoading{.isShow = show});
    }
    bool Shown() const { return loading->popup->IsShown(); }
    // Steps until the screen closes (or maxSeconds pass).
    void RunCounting(float maxSeconds) {
        // Returns at once if an end was already recorded, and gives no sign of a timeout, so
        // callers check witness->ends themselves.
        world->RunUntil([this] { return !witness->ends.empty(); }, maxSeconds, kFrame);
    }
    // The texts a load shows: what the last one left (the built "0%" here), then 1 % to 100 %.
    static std::vector<std::string> FullCount() {
        std::vector<std::string> all{"0%"};
        for (int i = 1; i <= 100; ++i) all.push_back(std::to_string(i) + "%");
        return all;
    }

    UILoading* loading = nullptr;
    EndWitness* witness = nullptr;
    TextWatcher* watcher = nullptr;
};

TEST_F(UILoadingTest, CoversTheBootUntilTheFirstLoad) {
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(loading->popup->canvasGroup->alpha, 1.f);
    // loadComplete is already true here, yet three seconds pass without a close: the flag alone
    // does not end the boot cover.
    EXPECT_TRUE(loading->loadComplete);
    RunFor(3.f);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(witness->ends.empty());
}

TEST_F(UILoadingTest, AFastLoadStillCountsToAHundred) {
    // Hidden first, so that being shown afterwards can be credited to the message.
    loading->popup->HidePopup(false);
    const float start = Time::time();
    Post(true);
    EXPECT_TRUE(Shown()) << "the screen shows at once";
    EXPECT_FLOAT_EQ(loading->popup->canvasGroup->alpha, 1.f);
    EXPECT_FALSE(loading->loadComplete);
    // After 0.3 s the count stands near 9 %, so the load is reported done long before the bar is
    // full.
    RunFor(0.3f);
    Post(false);
    EXPECT_TRUE(loading->loadComplete);
    RunCounting(10.f);

    EXPECT_EQ(watcher->texts, FullCount()) << "every step from 1 % to 100 % shows";
    EXPECT_FLOAT_EQ(loading->imgFill->fillAmount, 1.f);
    ASSERT_EQ(witness->ends.size(), 1u);
    const float shown = witness->ends[0] - start;
    // 100 waits of 0.02 s, each ending on a new frame: two frames apiece at 60 Hz.
    EXPECT_GE(shown, 2.f);
    // 0.02 s is longer than one frame of 0.0167 s, so each wait takes 0.0333 s and the whole count
    // about 3.33 s.
    EXPECT_NEAR(shown, 100.f * 2.f / 60.f, 0.1f);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(loading->popup->canvasGroup->alpha, 0.f);
    // Two more seconds would expose a second end event from the same load.
    RunFor(2.f);
    EXPECT_EQ(witness->ends.size(), 1u);
}

TEST_F(UILoadingTest, ASlowLoadWaitsAtAHundred) {
    Post(true);
    // Six seconds outlast the 3.33 s count, so this call is expected to run into its limit with
    // the bar full and the load still open.
    RunCounting(6.f);
    EXPECT_TRUE(witness->ends.empty());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(watcher->texts, FullCount());
    EXPECT_EQ(loading->txtProgress->text, "100%");
    const float reported = Time::time();
    Post(false);
    RunCounting(1.f);
    ASSERT_EQ(witness->ends.size(), 1u);
    // The limit of 0.025 s admits a close one frame later (0.0167 s) and rejects one after two
    // frames (0.0333 s).
    EXPECT_LE(witness->ends[0] - reported, 1.5f / 60.f) << "closes on the next frame";
    EXPECT_FALSE(Shown());
}

TEST_F(UILoadingTest, ALoadThatNeverEndsStaysAtAHundred) {
    Post(true);
    RunFor(30.f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(loading->txtProgress->text, "100%");
    EXPECT_TRUE(witness->ends.empty());
}

TEST_F(UILoadingTest, TheLogoPulsesWhileLoadingOnly) {
    Transform* logo = loading->logo.Get();
    const glm::vec3 origin = loading->originScaleLogo;
    Post(true);
    RunFor(1.4f);
    EXPECT_EQ(logo->localScale(), origin) << "the first pulse comes after 1.5 s";
    float largest = 0.f;
    // Forty frames cover about 1.4 s to 2.07 s, across the start of the first pulse. The maximum
    // is kept because the logo shrinks back, and a single sample could miss the peak.
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        largest = std::max(largest, logo->localScale().x);
    }
    EXPECT_GT(largest, origin.x * 1.1f);
    RunFor(0.5f);
    Post(false);
    RunCounting(5.f);
    ASSERT_EQ(witness->ends.size(), 1u);
    // Leaves a pulse still under way at the close time to finish before the scale is compared.
    RunFor(1.1f);
    EXPECT_NEAR(logo->localScale().x, origin.x, 1e-4f);
    RunFor(3.f);
    EXPECT_NEAR(logo->localScale().x, origin.x, 1e-4f) << "no pulse after the screen closed";
}

TEST_F(UILoadingTest, TheBootsWaitCountsAndTheFirstLoadCarriesTheCountOn) {
    const float start = Time::time();
    GameStateManager::LoadMain(nullptr);
    RunFor(2.f);  // the boot's wait before it asks for the farm
    // At two frames a step, 2 s give about 60 %; asking for 50 leaves room for the first frames.
    const int atLoad = std::stoi(loading->txtProgress->text);
    EXPECT_GE(atLoad, 50) << "the bar moves during the boot's wait";
    Post(true);
    Step();
    EXPECT_GE(std::stoi(loading->txtProgress->text), atLoad) << "the farm's load does not start again at 0";
    RunFor(0.2f);
    Post(false);
    RunCounting(5.f);
    EXPECT_EQ(watcher->texts, FullCount());
    ASSERT_EQ(witness->ends.size(), 1u);
    // The time runs from LoadMain, not from the posted message. A count restarted by the message
    // would need roughly 2 s more than the expected 3.33 s.
    EXPECT_NEAR(witness->ends[0] - start, 100.f * 2.f / 60.f, 0.1f) << "one count for the whole first load";
    // The state is reached through static calls and is not part of this fixture's world, so it is
    // put back for the tests that follow.
    GameStateManager::ResetState();
}

TEST_F(UILoadingTest, ASecondLoadStartsTheCountAgain) {
    Post(true);
    RunFor(1.f);
    // The old load ends and a new one begins within the same frame, while the first count is still
    // near 30 %.
    Post(false);
    Post(true);
    RunFor(0.5f);
    const int shownPercent = std::stoi(loading->txtProgress->text);
    // Half a second of a new count gives about 15 %, whereas a count carried on would stand near
    // 45 %; 30 separates the two.
    EXPECT_LT(shownPercent, 30) << "counting again from the start";
    Post(false);
    RunCounting(10.f);
    ASSERT_EQ(witness->ends.size(), 1u) << "one close for the running count";
    RunFor(2.f);
    EXPECT_EQ(witness->ends.size(), 1u);
}

}  // namespace
}  // namespace hm
