/*
 * Drives sliders, switches and tweened panels through simulated touches and frames, then checks
 * the values they end up with. Each test builds its widgets on a fresh canvas and steps the
 * fixture before the first touch. Positions are given in canvas units from the centre and turned
 * into touch points by Px. Listeners push into local vectors, so the tests can count notifications
 * as well as read the final state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTween.h"
#include "tests/engine/ui/UiFixture.h"

namespace hm::test {
namespace {

using Widgets = UiTest;
namespace Ui = UiFactory;

// The slider sits at the centre, 600 × 60 units; its track runs 540 units (30 in from each end).
TEST_F(Widgets, SliderFollowsPressAndDrag) {
    Canvas* canvas = MakeCanvas();
    Slider* slider = Ui::CreateSlider("Slider", canvas->transform(), {0.5f, 0.5f}, {600.f, 60.f});
    slider->minValue = 0.f;
    slider->maxValue = 10.f;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    Step();
    // A quarter along the track: -270 + 135 = -135 units, which on a range of 0 to 10 gives 2.5.
    // The fill and handle anchors carry the same fraction, 0.25.
    Down(Px({-270.f + 540.f * 0.25f, 0.f}));
    EXPECT_NEAR(slider->value(), 2.5f, 0.01f);
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.25f, 1e-3f);
    EXPECT_NEAR(slider->handleRect->anchorMin().x, 0.25f, 1e-3f);
    // 135 units right of the centre is 405 of the track's 540 units, so 0.75 and a value of 7.5.
    Move(Px({270.f * 0.5f, 0.f}));
    EXPECT_NEAR(slider->value(), 7.5f, 0.01f);
    Move(Px({900.f, 0.f}));  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 10.f);
    Up(Px({900.f, 0.f}));
    // One change each for the press and the two moves. The release happens where the last move
    // ended, so it adds none.
    EXPECT_EQ(changes.size(), 3u);
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.f);
    // NaN compares false with everything, so a plain range check could let it through; the slider
    // must land on 0, the minimum here.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    slider->interactable = false;
    // On an interactable slider a tap at the centre would mean 5, so staying at 0 shows the touch
    // was ignored.
    Tap(Px({0.f, 0.f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST_F(Widgets, SwitchFlipsOnTap) {
    Canvas* canvas = MakeCanvas();
    Toggle* toggle = Ui::CreateSwitch("Music", canvas->transform(), {0.5f, 0.5f}, {160.f, 80.f});
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    Step();
    ASSERT_TRUE(toggle->isOn());
    // The graphic is what shows the on state, so its enabled flag must follow isOn both ways.
    EXPECT_TRUE(toggle->graphic->enabled());
    Tap(Px({0.f, 0.f}));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->enabled());
    Tap(Px({0.f, 0.f}));
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    // The state changes silently here; the count stays at the two taps.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values.size(), 2u);
}

// Panels fade with tweens of their group while the group gates touches from the first frame.
TEST_F(Widgets, TweensDriveGroupsFillsAndPositions) {
    Canvas* canvas = MakeCanvas();
    Image* panel = Ui::CreatePanel("Panel", canvas->transform(), {0.5f, 0.5f}, {400.f, 400.f});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Image* bar = Ui::CreateImage("Bar", panel->transform(), {0.5f, 0.5f}, {300.f, 40.f});
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.f;
    // Touches are let through at once, before the fade has moved, so a closing panel cannot catch
    // a tap while it is still visible.
    group->blocksRaycasts = false;
    UiTween::Fade(group, 0.f, 0.5f);
    UiTween::Fill(bar, 0.8f, 1.f).SetEase(Ease::Linear);
    UiTween::AnchorMoveY(panel->rectTransform(), 300.f, 1.f);
    UiTween::Color(bar, {1.f, 0.f, 0.f, 1.f}, 1.f);
    Step();
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverUI(Px({0.f, 0.f})));
    // The half-second fade is over by now, while the one-second linear fill is about halfway: 0.8
    // × 0.5 = 0.4. The tolerance takes in the extra frame from Step.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_NEAR(bar->fillAmount, 0.4f, 0.03f);
    // Past one second in total, so the remaining tweens must sit exactly on their end values, not
    // near them.
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.8f);
    EXPECT_FLOAT_EQ(panel->rectTransform()->anchoredPosition().y, 300.f);
    EXPECT_EQ(bar->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    // A tween of a destroyed element stops quietly.
    UiTween::Fill(bar, 0.f, 1.f);
    // The bar is a child of the panel and goes with it, leaving most of its one-second tween still
    // to run in the frames that follow.
    Destroy(panel->gameObject());
    RunFor(0.2f);
}

}  // namespace
}  // namespace hm::test
