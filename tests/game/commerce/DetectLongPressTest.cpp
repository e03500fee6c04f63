#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/commerce/DetectLongPress.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// A button in the middle of a 540 × 960 screen that counts its repeats, pressed through Input.
class DetectLongPressTest : public test::WorldTest {
protected:
    static constexpr glm::vec2 kOn{270.f, 480.f};
    static constexpr glm::vec2 kOff{270.f, 900.f};

    void SetUp() override {
        Screen::Set(540, 960);
        Input::Reset();
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        button = UiFactory::CreateButton("Plus", canvas->transform(), {0.5f, 0.5f}, {200.f, 200.f}, "+");
        press = button->gameObject()->AddComponent<DetectLongPress>();
        press->onPressedOverSeconds.AddListener([this] { ++count; });
        Step();
    }
    void TearDown() override { Input::Reset(); }

    void Pointer(PointerPhase phase, glm::vec2 at) {
        Input::InjectPointer(phase, at);
        Step();
    }
    // Holds for this many more frames, returning how many actions they brought.
    int Hold(int frames) {
        const int before = count;
        Step(frames);
        return count - before;
    }

    Button* button = nullptr;
    DetectLongPress* press = nullptr;
    int count = 0;
};

TEST_F(DetectLongPressTest, ActsOnceAtOnceThenAfterASecondEveryTenthOfASecond) {
    Pointer(PointerPhase::Down, kOn);
    EXPECT_EQ(count, 1);
    // Nothing more for the first second...
    EXPECT_EQ(Hold(64), 0);
    // ...then one action per 0.1 s: the first at 1.1 s.
    EXPECT_EQ(Hold(3), 1);
    EXPECT_EQ(Hold(60), 10);
    Pointer(PointerPhase::Up, kOn);
    const int released = count;
    Step(120);
    EXPECT_EQ(count, released);
    EXPECT_FALSE(press->isRepeating());
}

TEST_F(DetectLongPressTest, ReleaseBeforeTheSecondCancelsTheRepeats) {
    Pointer(PointerPhase::Down, kOn);
    Step(30);
    Pointer(PointerPhase::Up, kOn);
    Step(180);
    EXPECT_EQ(count, 1);
}

TEST_F(DetectLongPressTest, SlidingOffTheButtonStopsTheRepeats) {
    Pointer(PointerPhase::Down, kOn);
    Step(90);
    ASSERT_TRUE(press->isRepeating());
    Pointer(PointerPhase::Move, kOff);
    const int slid = count;
    Step(60);
    EXPECT_EQ(count, slid);
    Pointer(PointerPhase::Up, kOff);
    EXPECT_EQ(count, slid);
}

TEST_F(DetectLongPressTest, LongerRepeatIntervalIsKept) {
    press->seconds = 0.5f;
    Pointer(PointerPhase::Down, kOn);
    Step(60 + 29);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Hold(2), 1);
    EXPECT_EQ(Hold(30), 1);
}

TEST_F(DetectLongPressTest, HidingTheButtonMidHoldEndsTheRepeats) {
    Pointer(PointerPhase::Down, kOn);
    Step(80);
    button->gameObject()->SetActive(false);
    const int hidden = count;
    Step(60);
    EXPECT_EQ(count, hidden);
    // Shown again it waits for a new press.
    button->gameObject()->SetActive(true);
    Step(60);
    EXPECT_EQ(count, hidden);
}

TEST_F(DetectLongPressTest, EachPressStartsItsOwnDelay) {
    for (int i = 0; i < 3; ++i) {
        Pointer(PointerPhase::Down, kOn);
        Step(50);
        Pointer(PointerPhase::Up, kOn);
        Step(2);
    }
    // Three taps of less than a second: three actions, never a repeat.
    EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace hm
