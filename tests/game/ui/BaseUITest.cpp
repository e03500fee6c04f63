/*
 * Tests how a BaseUI panel shows and hides: fading, pop-in and slide, sounds, touch blocking,
 * control of the game and the timed auto-hide. The fixture builds a panel over a covered button
 * and hooks callbacks into the show and hide lists. Those callbacks check the state at the moment
 * they run, which pins the order of the steps, while the tests move game time on and look at the
 * result. Most tests call Started first, because a panel not marked as shown hides itself in its
 * first frame and would disturb the counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/presentation/SoundId.h"
#include "game/ui/BaseUI.h"
#include "tests/game/ui/UiTestWorld.h"

namespace hm {
namespace {

// A panel as the game builds one: a full-screen object with a CanvasGroup and a BaseUI, inner
// content that pops in, a strip that slides and a button in the middle; under it (earlier in the
// canvas) a button the panel covers.
class BaseUITest : public test::UiTestWorld {
protected:
    // Builds the panel with values that tell right results from accidental ones: the scale of 1.5
    // differs from the usual 1, and the slide's own y of 40 differs from both fromY and toY.
    void SetUp() override {
        UiTestWorld::SetUp();
        AddAudio();
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();

        behind =
            UiFactory::CreateButton("Behind", canvas->transform(), {0.5f, 0.5f}, {400.f, 200.f}, "Behind");
        behind->onClick.AddListener([this] { ++behindClicks; });

        // The scope lasts until SetUp returns, so it also covers the field assignments below.
        World::BuildScope build(*world);
        RectTransform* root =
            UiFactory::CreateElement("Panel", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f});
        root->Stretch();
        group = root->gameObject()->AddComponent<CanvasGroup>();
        ui = root->gameObject()->AddComponent<BaseUI>();
        content = UiFactory::CreatePanel("Content", root, {0.5f, 0.5f}, {600.f, 600.f})->rectTransform();
        content->SetLocalScale({1.5f, 1.5f, 1.f});
        slide = UiFactory::CreateElement("Slide", root, {0.5f, 0.f}, {200.f, 100.f}, {0.f, 40.f});
        front = UiFactory::CreateButton("Front", content, {0.5f, 0.5f}, {400.f, 200.f}, "Front");
        front->onClick.AddListener([this] { ++frontClicks; });
        ui->isChangeControl = true;
        ui->soundOpen = true;
        ui->soundClose = true;
        ui->PopupShow = content;
        ui->popupSlide = slide;
        ui->fromY = -300.f;
        ui->toY = 120.f;
        ui->eventShow.push_back([this] { OnShowCallback(); });
        ui->eventShow.push_back({});  // an empty entry is skipped
        ui->eventHide.push_back([this] { OnHideCallback(); });
    }

    // What the callbacks see proves the order of the steps around them.
    void OnShowCallback() {
        // Counted first, so shows - 1 is the number of earlier shows. In the first show after
        // Started the sound count must still equal openBase.
        ++shows;
        EXPECT_TRUE(manager->pauseControl) << "control is taken before the callbacks";
        EXPECT_TRUE(group->blocksRaycasts && group->interactable) << "touches are on before the callbacks";
        EXPECT_EQ(Plays(SoundId::PopupOpen), openBase + shows - 1)
            << "the open sound comes after the callbacks";
        // The pop-in begins by setting the scale to zero, so a scale other than zero means it has
        // not begun yet.
        EXPECT_NE(content->localScale().x, 0.f) << "the pop-in starts after the callbacks";
    }
    void OnHideCallback() {
        ++hides;
        EXPECT_FALSE(manager->pauseControl);
        EXPECT_FALSE(group->blocksRaycasts || group->interactable);
        EXPECT_EQ(Plays(SoundId::PopupClose), closeBase + hides - 1)
            << "the close sound comes after the callbacks";
    }
    void Show(bool smooth) { ui->ShowPopup(smooth); }
    void Hide(bool smooth) { ui->HidePopup(smooth); }
    // Past the first frame, in which the panel (not shown at start) hides itself.
    void Started() {
        Step();
        // Lets the initial fade run out, so that no test begins with it still in progress.
        RunFor(BaseUI::kFadeSeconds + 0.1f);
        // The first frame has already run the hide callback. Clearing the counters and taking the
        // sound counts as bases makes later checks count only what the test does.
        shows = hides = 0;
        openBase = Plays(SoundId::PopupOpen);
        closeBase = Plays(SoundId::PopupClose);
    }

    GameManager* manager = nullptr;
    Button* behind = nullptr;
    Button* front = nullptr;
    CanvasGroup* group = nullptr;
    BaseUI* ui = nullptr;
    RectTransform* content = nullptr;
    RectTransform* slide = nullptr;
    int behindClicks = 0, frontClicks = 0, shows = 0, hides = 0, openBase = 0, closeBase = 0;
};

// The opacity of 0.8 is set before the first frame. After one step the hide callback has run and
// touches are off, yet the opacity is still above 0.5, so the fade starts from the current value
// and the other steps do not wait for it.
TEST_F(BaseUITest, StartsHiddenFadingFromItsAuthoredOpacity) {
    group->alpha = 0.8f;
    Step();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_GT(group->alpha, 0.5f) << "a smooth hide fades";
    RunFor(BaseUI::kFadeSeconds);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_EQ(shows, 0);
}

TEST_F(BaseUITest, StartsShownAtOnceWhenToldTo) {
    // Set before the first step, because the panel reads it in its first frame. Opacity must then
    // go from 0 to 1 within that one frame, without a fade.
    ui->isShow = true;
    group->alpha = 0.f;
    Step();
    EXPECT_EQ(shows, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_TRUE(manager->pauseControl);
}

TEST_F(BaseUITest, ShowingAShownPanelRunsEveryStepAgain) {
    Started();
    Show(true);
    RunFor(0.2f);
    EXPECT_GT(group->alpha, 0.5f);
    EXPECT_LT(group->alpha, 1.f) << "a smooth show fades in";
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_NEAR(content->localScale().x, 1.5f, 1e-4f) << "the pop-in ends at the authored scale";
    EXPECT_NEAR(slide->anchoredPosition().y, 120.f, 1e-3f);

    // The panel is already shown here. The show must still count, play its sound and restart both
    // movements; passing false skips the fade but not the pop-in or the slide.
    Show(false);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(Plays(SoundId::PopupOpen), openBase + 2);
    EXPECT_EQ(content->localScale(), glm::vec3(0.f)) << "the pop-in restarts from nothing";
    EXPECT_FLOAT_EQ(slide->anchoredPosition().y, -300.f) << "the slide restarts from fromY";
    // The end value alone cannot reveal an overshoot, so the largest scale is tracked frame by
    // frame.
    float largest = 0.f;
    for (int frame = 0; frame < 36; ++frame) {
        Step();
        largest = std::max(largest, content->localScale().x);
    }
    EXPECT_GT(largest, 1.5f) << "out-elastic overshoots on the way";
    EXPECT_NEAR(content->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(slide->anchoredPosition().y, 120.f, 1e-3f);
    EXPECT_EQ(hides, 0);
}

TEST_F(BaseUITest, HideGivesControlBackAndKeepsTheContentWhereItIs) {
    Started();
    Show(false);
    // Stops partway through the pop-in, so that a hide which reset or finished it would change the
    // scale.
    RunFor(0.2f);
    const float scale = content->localScale().x;
    Hide(false);
    EXPECT_EQ(hides, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(manager->pauseControl);
    EXPECT_EQ(Plays(SoundId::PopupClose), closeBase + 1);
    EXPECT_FLOAT_EQ(content->localScale().x, scale) << "hiding does not reset the pop-in";
}

// Each change comes 0.1 s into the opposite fade. If the old fade kept running, it would pull the
// opacity back to its own target during the following second.
TEST_F(BaseUITest, AShowRightAfterASmoothHideIsNotFadedAway) {
    Started();
    Hide(true);
    RunFor(0.1f);
    Show(false);
    RunFor(1.f);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    Show(true);
    RunFor(0.1f);
    Hide(false);
    RunFor(1.f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

// The show at 0 s sets the auto-hide for 2 s, and the hide by hand comes at 1 s. At 1.9 s there is
// still one hide, at 2.1 s there are two, and the last 3 s prove that the timer does not repeat.
TEST_F(BaseUITest, AutoHideIsNotCancelledByAHideByHand) {
    ui->isAutoHide = true;
    Started();
    Show(true);
    RunFor(1.f);
    Hide(true);
    EXPECT_EQ(hides, 1);
    RunFor(0.9f);
    EXPECT_EQ(hides, 1);
    RunFor(0.2f);
    EXPECT_EQ(hides, 2) << "the hide steps run again 2 s after the show";
    EXPECT_EQ(Plays(SoundId::PopupClose), closeBase + 2);
    RunFor(3.f);
    EXPECT_EQ(hides, 2);
}

// The shows come at 0 s and 1.5 s. The first timer would have fired at 2 s, but at 3.4 s nothing
// is hidden; the second is due at 3.5 s and has fired by 3.6 s.
TEST_F(BaseUITest, TwoShowsApartHideTwoSecondsAfterTheSecond) {
    ui->isAutoHide = true;
    Started();
    Show(false);
    RunFor(1.5f);
    Show(false);
    RunFor(1.9f);
    EXPECT_EQ(hides, 0) << "the first show's auto-hide was replaced";
    EXPECT_TRUE(group->blocksRaycasts);
    RunFor(0.2f);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(group->blocksRaycasts);
    RunFor(3.f);
    EXPECT_EQ(hides, 1);
}

// Both buttons sit at the centre of the screen, so a tap on the front one lands on the covered one
// whenever the panel lets touches through.
TEST_F(BaseUITest, TouchesStopAtOnceOnHideEvenWhileFading) {
    Started();
    Tap(front);
    EXPECT_EQ(frontClicks, 0) << "hidden: the touch reaches what is behind";
    EXPECT_EQ(behindClicks, 1);

    Show(true);
    // Long enough for the pop-in to finish, so the front button has its full size when tapped.
    RunFor(0.6f);
    Tap(front);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 1) << "the shown panel takes the touch";

    Hide(true);
    Tap(front);
    EXPECT_GT(group->alpha, 0.5f) << "still fading out during the tap";
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 2);
}

TEST_F(BaseUITest, APanelWithoutACanvasGroupSaysSoAndStillWorks) {
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
    World::BuildScope build(*world);
    RectTransform* bare = UiFactory::CreateElement("Bare", canvas->transform(), {0.5f, 0.5f}, {100.f, 100.f});
    BaseUI* other = bare->gameObject()->AddComponent<BaseUI>();
    // Closed by hand so that the scope ends while the sink is still recording.
    build.Close();
    // Restored before the assertions, since a failed ASSERT returns at once and would leave a sink
    // that refers to the destroyed vector.
    Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Bare\""), std::string::npos) << lines[0];
    // The test added no CanvasGroup, so BaseUI must have supplied one itself.
    ASSERT_NE(other->canvasGroup.Get(), nullptr);
    other->ShowPopup(false);
    EXPECT_TRUE(other->canvasGroup->blocksRaycasts);
}

}  // namespace
}  // namespace hm
