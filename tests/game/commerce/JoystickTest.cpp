#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "tests/game/commerce/FarmerFixture.h"

namespace hm {
namespace {

using test::FarmerTest;

constexpr glm::vec2 kPress{200.f, 300.f};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(FarmerTest, StickIsHiddenUntilAFingerGoesDownThenAppearsUnderIt) {
    Step();
    EXPECT_FALSE(Shown());
    Down(kPress);
    EXPECT_TRUE(Shown());
    ExpectNear(BasePx(), kPress);
    ExpectNear(KnobPx(), kPress);
    ExpectNear(joystick->start, kPress);
    // A finger that does not move gives no direction.
    Move(kPress);
    ExpectNear(joystick->direction, {0.f, 0.f});
    Up(kPress);
    EXPECT_FALSE(Shown());
    ExpectNear(joystick->direction, {0.f, 0.f});
}

struct DragCase {
    const char* name;
    bool fixedJoystick;
    glm::vec2 drag;  // from the press, in pixels
    glm::vec2 knobFromBase;
    glm::vec2 baseFromPress;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class JoystickDragTest : public FarmerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, KnobStaysOnTheRimAndTheBaseMovesOnlyWhenFloating) {
    const DragCase& c = GetParam();
    joystick->fixedJoystick = c.fixedJoystick;
    Step();
    Down(kPress);
    Move(kPress + c.drag);
    ExpectNear(KnobPx() - BasePx(), c.knobFromBase, 0.05f);
    ExpectNear(BasePx() - kPress, c.baseFromPress, 0.05f);
    ExpectNear(joystick->direction, glm::normalize(c.knobFromBase), 1e-4f);
    EXPECT_NEAR(glm::length(joystick->direction), 1.f, 1e-5f);
}

const glm::vec2 kDiag = glm::normalize(glm::vec2(3.f, -4.f)) * FarmerTest::kRimPx;

INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDragTest,
    ::testing::Values(
        // Within the rim the knob sits under the finger, fixed or not.
        DragCase{"InsideFixed", true, {30.f, 40.f}, {30.f, 40.f}, {0.f, 0.f}},
        DragCase{"InsideFloating", false, {30.f, 40.f}, {30.f, 40.f}, {0.f, 0.f}},
        // Past the rim the knob stops on it; a floating base follows the finger the rest of the way.
        DragCase{"PastRimFixed", true, {400.f, 0.f}, {75.f, 0.f}, {0.f, 0.f}},
        DragCase{"PastRimFloating", false, {400.f, 0.f}, {75.f, 0.f}, {325.f, 0.f}},
        DragCase{"DiagonalFixed", true, {300.f, -400.f}, kDiag, {0.f, 0.f}},
        DragCase{"DiagonalFloating", false, {300.f, -400.f}, kDiag, glm::vec2(300.f, -400.f) - kDiag}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(FarmerTest, FixedBaseStaysWhereTheFingerWentDownThroughoutTheDrag) {
    ASSERT_TRUE(joystick->fixedJoystick);  // the prefab's default
    Step();
    Down(kPress);
    for (glm::vec2 to : {glm::vec2{500.f, 300.f}, glm::vec2{-100.f, 900.f}, glm::vec2{210.f, 290.f},
                         glm::vec2{200.f, 100.f}}) {
        Move(to);
        ExpectNear(BasePx(), kPress);
        EXPECT_LE(glm::length(KnobPx() - BasePx()), kRimPx + 1e-3f);
    }
    // Back inside the rim the knob is under the finger again.
    ExpectNear(KnobPx(), {200.f, 225.f}, 0.05f);
    ExpectNear(joystick->direction, {0.f, -1.f}, 1e-5f);
}

TEST_F(FarmerTest, FloatingKnobStaysUnderTheFingerPastTheRim) {
    joystick->fixedJoystick = false;
    Step();
    Down(kPress);
    Move({500.f, 300.f});
    Move({500.f, 700.f});
    ExpectNear(KnobPx(), {500.f, 700.f}, 0.05f);
    EXPECT_NEAR(glm::length(KnobPx() - BasePx()), kRimPx, 0.05f);
}

TEST_F(FarmerTest, RimFollowsTheBasesSizeOnScreen) {
    // At the reference width one canvas unit is one pixel: the base is 300 px and the rim 150 px.
    Screen::Set(1080, 1920);
    Step();
    Down(kPress);
    Move(kPress + glm::vec2(0.f, 600.f));
    EXPECT_NEAR(glm::length(KnobPx() - BasePx()), 150.f, 0.05f);
}

TEST_F(FarmerTest, PressOnTheInterfaceDoesNotSteer) {
    Image* button = UiFactory::CreateImage("Button", canvas->transform(), {0.5f, 0.5f}, {200.f, 200.f});
    ASSERT_TRUE(button->raycastTarget);
    Step();
    const glm::vec2 onButton{270.f, 480.f};
    Down(onButton);
    Move(onButton + glm::vec2(200.f, 0.f));
    EXPECT_FALSE(Shown());
    ExpectNear(joystick->direction, {0.f, 0.f});
    Up(onButton);
    // The stick's own rings take no touches: a press beside them steers as usual.
    Down(kPress);
    Move(kPress + glm::vec2(0.f, 100.f));
    ExpectNear(joystick->direction, {0.f, 1.f});
}

TEST_F(FarmerTest, KeyboardSteersLikeTheStickWhileNoFingerDoes) {
    Step();
    Input::InjectKey(Key::W, true);
    Input::InjectKey(Key::D, true);
    Step(2);
    ExpectNear(joystick->direction, glm::normalize(glm::vec2(1.f, 1.f)), 1e-5f);
    EXPECT_FALSE(Shown());
    // A finger takes over from the keys while it is down.
    Down(kPress);
    Move(kPress + glm::vec2(-100.f, 0.f));
    ExpectNear(joystick->direction, {-1.f, 0.f});
    Up(kPress);
    Step();
    ExpectNear(joystick->direction, glm::normalize(glm::vec2(1.f, 1.f)), 1e-5f);
    Input::InjectKey(Key::W, false);
    Input::InjectKey(Key::D, false);
    Step(2);
    ExpectNear(joystick->direction, {0.f, 0.f});
    Input::InjectKey(Key::Left, true);
    Step(2);
    ExpectNear(joystick->direction, {-1.f, 0.f});
    manager->pauseControl = true;
    Step();
    ExpectNear(joystick->direction, {0.f, 0.f});
}

TEST_F(FarmerTest, KeyboardWalksTheFarmerAlongWorldAxes) {
    PlayerController* farmer = MakeFarmer();
    Input::InjectKey(Key::Up, true);
    RunFor(1.f);
    const glm::vec3 p = farmer->transform()->position();
    EXPECT_GT(p.z, 0.9f * farmer->speed - 0.2f);
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
}

TEST_F(FarmerTest, PopupOpeningMidDragHidesTheStickAndStopsTheFarmer) {
    PlayerController* farmer = MakeFarmer();
    Down(kPress);
    Move(kPress + glm::vec2(200.f, 0.f));
    RunFor(0.5f);
    const float walked = farmer->transform()->position().x;
    ASSERT_GT(walked, 1.f);

    manager->pauseControl = true;  // what a popup that takes the controls does when it opens
    Step();
    EXPECT_FALSE(Shown());
    ExpectNear(joystick->direction, {0.f, 0.f});
    const glm::vec3 stopped = farmer->transform()->position();
    EXPECT_LT(stopped.x - walked, farmer->speed / 30.f);  // at most the frame the popup opened in
    Move(kPress + glm::vec2(300.f, 0.f));
    RunFor(0.5f);
    EXPECT_NEAR(farmer->transform()->position().x, stopped.x, 1e-5f);

    // Closing the popup under a finger that never lifted does not steer from a base the player
    // cannot see; the next press does.
    manager->pauseControl = false;
    Move(kPress + glm::vec2(300.f, 10.f));
    RunFor(0.3f);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(farmer->transform()->position().x, stopped.x, 1e-5f);
    Up(kPress);
    Down(kPress);
    Move(kPress + glm::vec2(0.f, 200.f));
    RunFor(0.3f);
    EXPECT_GT(farmer->transform()->position().z, 0.5f);
}

}  // namespace
}  // namespace hm
