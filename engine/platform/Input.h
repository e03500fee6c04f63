#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace hm {

// Keys the game and tools read; physical positions, so WASD steers on any keyboard layout.
enum class Key : uint8_t {
    Unknown,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    F1,
    F2,
    F3,
    F4,
    Count
};

enum class PointerPhase : uint8_t { Down, Move, Up };

// A primary-pointer event, in drawable pixels with the origin at the bottom-left corner, y up
// (the same space as the interface's screen coordinates and Camera::WorldToScreenPoint).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    glm::vec2 position{0.f};
};

// Mouse, touch and keyboard, latched once per frame. The primary pointer is the left mouse button
// or the first finger down (later fingers are ignored until it lifts; mouse events that SDL
// synthesises from touches are dropped). Events arrive at any time (HandleEvent from the main
// loop, the Inject calls from tests) and take effect at the next BeginFrame, so everything in a
// frame sees the same input. A press and its release that arrive in one frame are spread over
// two frames, so every reader sees the press and then the release.
class Input {
public:
    // Feeding.
    static void HandleEvent(const SDL_Event& event);
    static void InjectPointer(PointerPhase phase, glm::vec2 position);
    static void InjectKey(Key key, bool down);
    // Wheel or two-finger scroll, in lines (positive: content moves up / away from the user).
    static void InjectScroll(glm::vec2 delta);
    // Size of the drawing surface and drawable pixels per window point, used to place SDL
    // events whose window cannot be asked (the window keeps it current).
    static void SetSurface(int width, int height, float pixelsPerPoint = 1.f);

    // Applies the events queued since the last frame. Called once per frame at the input phase of
    // the World's frame by the interface's EventSystem; tests without one call it themselves.
    static void BeginFrame();
    // Forgets all state and queued events (tests, a new world).
    static void Reset();

    // The primary pointer.
    static bool GetPointerDown();  // went down this frame
    static bool GetPointer();      // held now
    static bool GetPointerUp();    // released this frame
    static glm::vec2 pointerPosition();
    // Where the current or last press began.
    static glm::vec2 pointerPressPosition();
    // This frame's pointer events in arrival order.
    static const std::vector<PointerEvent>& pointerEvents();
    static glm::vec2 scrollDelta();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // WASD and the arrow keys as a steering direction: unit length or zero, +y forward.
    static glm::vec2 KeyboardDirection();
    // The back key (Escape on desktop, the system back button on a phone) went down this frame.
    static bool BackPressed();
};

}  // namespace hm
