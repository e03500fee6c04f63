/*
 * Collects SDL events and injected input in one queue and, once per frame, replays it into the
 * state the getters read. HandleEvent decides which device owns the pointer, converts positions to
 * drawable pixels with y up, and queues what is left. BeginFrame takes entries from the front and
 * stops at the first that would change the pointer or a key a second time, so that entry and those
 * behind it wait for the next call. Everything lives in one static State without a lock, so
 * feeding and reading belong on one thread.
 */
#include "engine/platform/Input.h"

#include <array>

#include <SDL2/SDL.h>
#include <glm/geometric.hpp>

namespace hm {
namespace {

// One record serves all three kinds; only the fields that belong to kind carry meaning, and the
// others keep their defaults.
struct Queued {
    enum class Kind : uint8_t { Pointer, Key, Scroll } kind = Kind::Pointer;
    PointerEvent pointer;
    Key key = Key::Unknown;
    bool down = false;
    glm::vec2 scroll{0.f};
};

constexpr size_t kKeys = size_t(Key::Count);

// BeginFrame rebuilds frameEvents, down, up, scroll, keysDown and keysUp each time, while held,
// position and keys carry over. source and finger change as soon as an event arrives, so they can
// run ahead of held, which waits for BeginFrame.
struct State {
    std::vector<Queued> queue;
    std::vector<PointerEvent> frameEvents;
    bool held = false, down = false, up = false;
    glm::vec2 position{0.f}, pressPosition{0.f}, scroll{0.f};
    std::array<bool, kKeys> keys{}, keysDown{}, keysUp{};
    int surfaceWidth = 540, surfaceHeight = 960;
    float pixelsPerPoint = 1.f;
    // Which device holds the primary pointer: none, the mouse or a finger.
    enum class Source : uint8_t { None, Mouse, Finger } source = Source::None;
    SDL_FingerID finger = 0;
};

State& S() {
    static State state;
    return state;
}

Key KeyFromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        // Both keys share one slot: with one held, pressing the other changes nothing, and
        // releasing either ends the hold.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_F1:
            return Key::F1;
        case SDL_SCANCODE_F2:
            return Key::F2;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_F4:
            return Key::F4;
        default:
            return Key::Unknown;
    }
}

// The drawable size and the pixels per point of the window an event belongs to.
void Surface(uint32_t windowId, glm::vec2& size, float& pixelsPerPoint) {
    State& s = S();
    // The stored surface is the answer unless the window is found and gives usable sizes.
    size = {float(s.surfaceWidth), float(s.surfaceHeight)};
    pixelsPerPoint = s.pixelsPerPoint;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // A zero width would divide by zero below, so the window's sizes count only when all four
        // are positive.
        if (w > 0 && h > 0 && dw > 0 && dh > 0) {
            size = {float(dw), float(dh)};
            pixelsPerPoint = float(dw) / float(w);
        }
    }
}

// Window points count y down from the top, so y is scaled and then flipped: with 2 pixels per
// point and a drawable height of 1600, point (100, 50) becomes (200, 1500).
glm::vec2 FromWindowPoint(uint32_t windowId, int x, int y) {
    glm::vec2 size;
    float ppp;
    Surface(windowId, size, ppp);
    return {float(x) * ppp, size.y - float(y) * ppp};
}

// SDL gives finger positions as fractions of the window, so the drawable size alone scales them:
// (0.25, 0.25) on 540 by 960 becomes (135, 720).
glm::vec2 FromNormalized(uint32_t windowId, float x, float y) {
    glm::vec2 size;
    float ppp;
    Surface(windowId, size, ppp);
    return {x * size.x, (1.f - y) * size.y};
}

void QueuePointer(PointerPhase phase, glm::vec2 position) {
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.pointer = {phase, position};
    S().queue.push_back(q);
}

}  // namespace

void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // A press made while either device owns the pointer is dropped whole: its release
            // fails the matching source check too.
            if (s.source != State::Source::None) break;
            s.source = State::Source::Mouse;
            QueuePointer(PointerPhase::Down, FromWindowPoint(e.button.windowID, e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (s.source != State::Source::Mouse) break;
            s.source = State::Source::None;
            QueuePointer(PointerPhase::Up, FromWindowPoint(e.button.windowID, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion passes with no button held, so hovering moves the pointer, but not during a
            // touch, where it would pull the position away from the finger.
            if (e.motion.which == SDL_TOUCH_MOUSEID || s.source == State::Source::Finger) break;
            QueuePointer(PointerPhase::Move, FromWindowPoint(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (s.source != State::Source::None) break;
            s.source = State::Source::Finger;
            s.finger = e.tfinger.fingerId;
            QueuePointer(PointerPhase::Down, FromNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (s.source != State::Source::Finger || e.tfinger.fingerId != s.finger) break;
            QueuePointer(PointerPhase::Move, FromNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (s.source != State::Source::Finger || e.tfinger.fingerId != s.finger) break;
            // A second finger still resting on the screen does not take over here; only a new
            // finger-down event claims the pointer.
            s.source = State::Source::None;
            QueuePointer(PointerPhase::Up, FromNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_MOUSEWHEEL: {
            // SDL negates the deltas of a flipped wheel, so multiplying by -1 gives both
            // directions the same sign.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            InjectScroll({flip * float(e.wheel.x), flip * float(e.wheel.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (Key key = KeyFromScancode(e.key.keysym.scancode); key != Key::Unknown)
                InjectKey(key, e.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

// Leaves source alone, so an injected press does not claim the pointer from real devices;
// BeginFrame still drops a press that arrives while held.
void Input::InjectPointer(PointerPhase phase, glm::vec2 position) {
    QueuePointer(phase, position);
}

// Count would index one past the end of the key arrays in BeginFrame, so it is refused here along
// with Unknown.
void Input::InjectKey(Key key, bool down) {
    if (key == Key::Unknown || key == Key::Count) return;
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = key;
    q.down = down;
    S().queue.push_back(q);
}

void Input::InjectScroll(glm::vec2 delta) {
    Queued q;
    q.kind = Queued::Kind::Scroll;
    q.scroll = delta;
    S().queue.push_back(q);
}

// Sizes and ratios that are not positive become 1, which keeps the fallback in Surface usable.
void Input::SetSurface(int width, int height, float pixelsPerPoint) {
    State& s = S();
    s.surfaceWidth = width > 0 ? width : 1;
    s.surfaceHeight = height > 0 ? height : 1;
    s.pixelsPerPoint = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
}

void Input::BeginFrame() {
    State& s = S();
    s.frameEvents.clear();
    s.down = s.up = false;
    s.scroll = {0.f, 0.f};
    s.keysDown.fill(false);
    s.keysUp.fill(false);

    bool pointerChanged = false;
    std::array<bool, kKeys> keyChanged{};
    // Counts the entries dealt with. The entry that stops the loop is not counted, so it is first
    // in line next frame.
    size_t used = 0;
    for (; used < s.queue.size(); ++used) {
        const Queued& q = s.queue[used];
        if (q.kind == Queued::Kind::Scroll) {
            s.scroll += q.scroll;
        } else if (q.kind == Queued::Kind::Key) {
            const size_t k = size_t(q.key);
            // A change to the state the key already has is consumed without effect and does not
            // use up the key's one change for this frame.
            if (s.keys[k] == q.down) continue;
            // A second change of the same key waits for the next frame.
            if (keyChanged[k]) break;
            keyChanged[k] = true;
            s.keys[k] = q.down;
            (q.down ? s.keysDown : s.keysUp)[k] = true;
        } else {
            const PointerEvent& p = q.pointer;
            if (p.phase == PointerPhase::Move) {
                // Moves have no limit per frame: position ends at the last one, while frameEvents
                // keeps each.
                s.position = p.position;
                s.frameEvents.push_back(p);
                continue;
            }
            const bool pressing = p.phase == PointerPhase::Down;
            if (pressing == s.held) continue;  // a press while held or a release while up
            // With Down and Up queued together, Down is applied, Up stops the loop with used at 1,
            // and the next frame begins with Up. Stopping, rather than skipping ahead, keeps keys,
            // moves and scrolls in arrival order.
            if (pointerChanged) break;
            pointerChanged = true;
            s.held = pressing;
            s.position = p.position;
            if (pressing) {
                s.down = true;
                s.pressPosition = p.position;
            } else {
                s.up = true;
            }
            s.frameEvents.push_back(p);
        }
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(used));
}

void Input::Reset() {
    State& s = S();
    const int w = s.surfaceWidth, h = s.surfaceHeight;
    const float ppp = s.pixelsPerPoint;
    // Surface size and ratio are put back afterwards; otherwise positions would fall back to the
    // 540 by 960 defaults until the next SetSurface.
    s = State{};
    s.surfaceWidth = w, s.surfaceHeight = h, s.pixelsPerPoint = ppp;
}

bool Input::GetPointerDown() {
    return S().down;
}
// Also true in the frame of the press and false in the frame of the release, since held changes
// together with down and up.
bool Input::GetPointer() {
    return S().held;
}
bool Input::GetPointerUp() {
    return S().up;
}
glm::vec2 Input::pointerPosition() {
    return S().position;
}
glm::vec2 Input::pointerPressPosition() {
    return S().pressPosition;
}
// Refers to the live list, which the next BeginFrame clears; copy it to keep events longer.
const std::vector<PointerEvent>& Input::pointerEvents() {
    return S().frameEvents;
}
glm::vec2 Input::scrollDelta() {
    return S().scroll;
}

// The comparison guards the array index. Unknown is a valid index but stays false, since InjectKey
// refuses it.
bool Input::GetKey(Key key) {
    return key < Key::Count && S().keys[size_t(key)];
}
bool Input::GetKeyDown(Key key) {
    return key < Key::Count && S().keysDown[size_t(key)];
}
bool Input::GetKeyUp(Key key) {
    return key < Key::Count && S().keysUp[size_t(key)];
}

// Opposite keys cancel, and W with Up counts once. W and D together give (1, 1), scaled to about
// (0.71, 0.71), so diagonals are no faster.
glm::vec2 Input::KeyboardDirection() {
    glm::vec2 d{0.f};
    if (GetKey(Key::D) || GetKey(Key::Right)) d.x += 1.f;
    if (GetKey(Key::A) || GetKey(Key::Left)) d.x -= 1.f;
    if (GetKey(Key::W) || GetKey(Key::Up)) d.y += 1.f;
    if (GetKey(Key::S) || GetKey(Key::Down)) d.y -= 1.f;
    // Zero is returned as it is, because normalizing it would divide by a zero length.
    return (d.x == 0.f && d.y == 0.f) ? d : glm::normalize(d);
}

bool Input::BackPressed() {
    return GetKeyDown(Key::Escape);
}

}  // namespace hm
