/*
 * Plays short interface motions frame by frame in a test world and checks where they end, and what
 * they do when interrupted half-way. Each test builds its own object, sets one component going by
 * a call or by letting time pass, then reads the transform or the canvas size. A step is a
 * sixtieth of a second, so the frame counts below stand for times.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiFactory.h"
#include "game/presentation/AnimButton.h"
#include "game/presentation/AnimNoti.h"
#include "game/presentation/AnimScaleLoop.h"
#include "game/presentation/CanvasReferenceScaler.h"
#include "game/presentation/IconScale.h"
#include "game/presentation/RotateToCamera.h"
#include "tests/support/WorldTest.h"

namespace hm::test {
namespace {

class SmallAnimationsTest : public WorldTest {};

TEST_F(SmallAnimationsTest, AButtonClickedTwiceQuicklyEndsAtItsOwnSize) {
    GameObject* button = GameObject::Create("Button");
    button->transform()->SetLocalScale(glm::vec3(2.f));
    auto* squeeze = button->AddComponent<AnimButton>();
    Step();
    float smallest = 2.f;
    squeeze->OnPointerClick(PointerEventData{});
    // Four frames, about 0.07 s, separate the clicks, so the second squeeze starts while the first
    // is still fresh.
    for (int i = 0; i < 4; ++i) {
        Step();
        smallest = std::min(smallest, button->transform()->localScale().x);
    }
    squeeze->OnPointerClick(PointerEventData{});
    for (int i = 0; i < 30; ++i) {
        Step();
        smallest = std::min(smallest, button->transform()->localScale().x);
    }
    // A second squeeze measured from the already shrunken button would dip well below 2 ×
    // kSqueeze. The tolerance is there because frames sample the motion and can miss its exact
    // lowest point.
    EXPECT_NEAR(smallest, 2.f * AnimButton::kSqueeze, 0.05f);
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(2.f));
}

TEST_F(SmallAnimationsTest, ANotificationDotShownAgainStartsFromItsFirstPlace) {
    GameObject* dot = GameObject::Create("Noti");
    dot->transform()->SetLocalPosition({10.f, 20.f, 0.f});
    dot->AddComponent<AnimNoti>();
    Step();
    // Within 10 s and a delay it hops; stop it half-way up.
    for (int i = 0; i < 60 * 11 && dot->transform()->localPosition().y < 22.f; ++i) Step();
    // Stops the test if no hop came in 11 s; a dot that never moved would pass the checks below
    // without proving anything.
    ASSERT_GT(dot->transform()->localPosition().y, 22.f) << "caught mid-hop";
    // No step runs between hiding and showing, so the place must be restored by the switch itself
    // and not by a later frame.
    dot->SetActive(false);
    dot->SetActive(true);
    EXPECT_EQ(dot->transform()->localPosition(), glm::vec3(10.f, 20.f, 0.f));
    Step(30);
    EXPECT_EQ(dot->transform()->localPosition(), glm::vec3(10.f, 20.f, 0.f)) << "the old hop does not go on";
}

TEST_F(SmallAnimationsTest, AnIconSwellsEveryThreeToFourSecondsWhileShown) {
    GameObject* icon = GameObject::Create("Icon");
    icon->AddComponent<AnimScaleLoop>();
    int swells = 0;
    float last = 1.f;
    // 8.5 s: the second swell of the longest interval (at 8 s) has risen, a third of the shortest
    // (at 9 s) has not begun, whatever interval the icon drew.
    for (int i = 0; i < 60 * 17 / 2; ++i) {
        Step();
        const float s = icon->transform()->localScale().x;
        // Counts only the upward crossing of 1.1: the scales 1.0, 1.08, 1.15, 1.2 add one swell,
        // at 1.15, however many frames stay above the line.
        if (s > 1.1f && last <= 1.1f) ++swells;
        last = s;
    }
    EXPECT_EQ(swells, 2);
    icon->SetActive(false);
    EXPECT_EQ(icon->transform()->localScale(), glm::vec3(1.f));
}

TEST_F(SmallAnimationsTest, ATargetBouncesOnEachArrivalAndSettlesInAFifthOfASecond) {
    GameObject* icon = GameObject::Create("Icon");
    auto* bounce = icon->AddComponent<IconScale>();
    Step();
    bounce->Scale();
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, IconScale::kBounce);
    // Six frames are 0.1 s, so the second bounce interrupts the first before it has settled.
    Step(6);
    bounce->Scale();
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, IconScale::kBounce)
        << "from its own size, not the swell";
    // The extra 0.02 s is a little more than one frame, so rounding to whole frames cannot cut the
    // settling short.
    RunFor(IconScale::kSettleSeconds + 0.02f);
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, 1.f);
}

TEST_F(SmallAnimationsTest, AWorldLabelTurnsToTheCameraWithAShortLag) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    eye->transform()->SetEulerAngles({50.f, 30.f, 0.f});
    GameObject* label = GameObject::Create("Label");
    label->AddComponent<RotateToCamera>();
    const glm::quat aim = eye->transform()->rotation();
    Step();
    // The label's rotation times the inverse of the aim is the turn still separating them. An
    // unturned label is about 58 degrees away from this camera.
    const float early = glm::angle(label->transform()->rotation() * glm::inverse(aim));
    EXPECT_GT(early, glm::radians(20.f)) << "it lags";
    RunFor(1.f);
    EXPECT_LT(glm::angle(label->transform()->rotation() * glm::inverse(aim)), glm::radians(0.5f));
}

// A window turned to landscape, or back, is followed at the next frame: the canvas matches the
// height, so the bottom row stays on screen.
TEST_F(SmallAnimationsTest, TheCanvasFollowsTheScreenWhenTheWindowTurns) {
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    canvas->SetScreenSizeOverride({540.f, 960.f});
    canvas->gameObject()->AddComponent<CanvasReferenceScaler>();
    Step();
    EXPECT_NEAR(canvas->size().y, 1920.f, 0.5f);
    struct Case {
        glm::vec2 screen;
        glm::vec2 canvasSize;
    };
    // At 1280×720 the height decides: 1920 / 720 is 8/3, and 1280 × 8/3 gives 3413.3. At 540×1200
    // the width decides: 1080 / 540 is 2, so the height grows to 2400. The last case returns to
    // the starting shape.
    const Case cases[] = {{{1280.f, 720.f}, {3413.3f, 1920.f}},
                          {{540.f, 1200.f}, {1080.f, 2400.f}},
                          {{540.f, 960.f}, {1080.f, 1920.f}}};
    for (const Case& c : cases) {
        canvas->SetScreenSizeOverride(c.screen);
        Step();
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.5f) << c.screen.x << "x" << c.screen.y;
    }
}

}  // namespace
}  // namespace hm::test
