/*
 * Drives the static Input class with injected pointer phases and hand-built SDL events, then
 * checks the state it reports frame by frame. Events are queued first and take effect at the next
 * Input::BeginFrame, so each check follows the pattern of feed, begin frame, query. The fixture
 * supplies the event builders and a 540 by 960 surface, against which the expected pixel positions
 * are worked out.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform/Input.h"

namespace hm {
namespace {

// Input keeps its state in statics shared by the whole process, so the fixture resets it on both
// sides of each test; a key or pointer left held would otherwise leak into the next one.
class InputLatch : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetSurface(540, 960);
    }
    void TearDown() override { Input::Reset(); }
    static SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
    // SDL_Event is a union, so the coordinates must go into the member that matches the type:
    // motion for moves, button for presses and releases. A which of SDL_TOUCH_MOUSEID marks a
    // mouse event that SDL made from a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // Finger coordinates are fractions of the window from 0 to 1 with y down, unlike the window
    // points that Mouse takes.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(InputLatch, PointerStatesLastOneFrame) {
    Input::InjectPointer(PointerPhase::Down, {100.f, 200.f});
    EXPECT_FALSE(Input::GetPointer());  // nothing changes before the frame begins
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPressPosition(), glm::vec2(100.f, 200.f));
    Input::InjectPointer(PointerPhase::Move, {150.f, 210.f});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(150.f, 210.f));
    Input::InjectPointer(PointerPhase::Up, {160.f, 210.f});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    // With nothing queued, a new frame is still needed to end the up state.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_TRUE(Input::pointerEvents().empty());
}

// A down, up, down burst within one frame is played out one change per frame.
TEST_F(InputLatch, QuickTapsAreSpreadOverFrames) {
    Input::InjectPointer(PointerPhase::Down, {1.f, 1.f});
    Input::InjectPointer(PointerPhase::Up, {1.f, 1.f});
    Input::InjectPointer(PointerPhase::Down, {5.f, 5.f});
    // Columns are down, up and held. The release frame reports up with held already false.
    const bool expected[][3] = {{true, false, true}, {false, true, false}, {true, false, true}};
    for (const auto& e : expected) {
        Input::BeginFrame();
        EXPECT_EQ(Input::GetPointerDown(), e[0]);
        EXPECT_EQ(Input::GetPointerUp(), e[1]);
        EXPECT_EQ(Input::GetPointer(), e[2]);
    }
    EXPECT_EQ(Input::pointerPressPosition(), glm::vec2(5.f, 5.f));
}

TEST_F(InputLatch, MouseAndFingersFeedThePrimaryPointer) {
    // Window points become drawable pixels with y up.
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 40, 60));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(40.f, 900.f));
    // A finger while the mouse is held is ignored, and so are SDL's mouse copies of touches.
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID));
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 40, 60));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    // Still the mouse's spot, 960 - 60 = 900: the finger would have given (270, 480) and the
    // copied motion (10, 950).
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(40.f, 900.f));

    Input::HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f));
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f));  // a second finger
    Input::HandleEvent(Finger(SDL_FINGERMOTION, 4, 0.8f, 0.8f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    // 0.25 × 540 = 135, and with y flipped (1 - 0.75) × 960 = 240.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(135.f, 240.f));
    // Lifting the second finger must not release the pointer, which still belongs to finger 3.
    Input::HandleEvent(Finger(SDL_FINGERUP, 4, 0.8f, 0.8f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointer());
    Input::HandleEvent(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(270.f, 480.f));
}

TEST_F(InputLatch, KeyboardSteersAndEscapeIsBack) {
    struct Case {
        std::vector<SDL_Scancode> held;
        glm::vec2 direction;
    };
    // One over the square root of two: diagonals keep length 1, so they steer no faster than a
    // single key.
    const float d = 0.70710677f;
    const Case cases[] = {
        {{}, {0.f, 0.f}},
        {{SDL_SCANCODE_W}, {0.f, 1.f}},
        {{SDL_SCANCODE_DOWN}, {0.f, -1.f}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_UP}, {-d, d}},
        {{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, {1.f, 0.f}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode k : c.held) Input::HandleEvent(Key(k, true));
        Input::BeginFrame();
        EXPECT_NEAR(Input::KeyboardDirection().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(Input::KeyboardDirection().y, c.direction.y, 1e-5f);
        // Let go of the keys so that the next case starts with none held.
        for (SDL_Scancode k : c.held) Input::HandleEvent(Key(k, false));
        Input::BeginFrame();
    }
    Input::HandleEvent(Key(SDL_SCANCODE_ESCAPE, true));
    Input::BeginFrame();
    EXPECT_TRUE(Input::BackPressed());
    Input::HandleEvent(Key(SDL_SCANCODE_ESCAPE, true, true));  // auto-repeat is not a new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::BackPressed());
    // No key-up was sent, so the key still counts as held. Before :: the lookup skips functions,
    // so Key here is the enum and not the fixture's helper.
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

}  // namespace
}  // namespace hm
