#pragma once

#include <deque>

#include <glm/vec2.hpp>

#include "engine/platform/Input.h"

namespace hm {

// The bot's finger on the screen. It touches the game only through the pointer events a real
// finger makes (Input's injected events), one event a frame, so the joystick and the interface
// see presses, drags and releases exactly as they see a player's.
class BotFinger {
public:
    // Screen pixels the finger drags from where it went down when it steers: past the knob's
    // reach, so the knob sits on its rim and the farmer walks at full speed.
    static constexpr float kDragPixels = 120.f;

    // Holds the finger down at origin (once) and drags it along direction, a unit vector in
    // screen axes (+x right, +y up, which the joystick maps to world +x and +z).
    void Steer(glm::vec2 origin, glm::vec2 direction);
    // Lifts the finger if it is down.
    void Release();
    // Lifts the finger, then presses and releases at a point.
    void Tap(glm::vec2 point);

    // Sends the next queued event; false when nothing was waiting, so the bot may decide anew.
    bool Flush();
    bool busy() const { return !queue_.empty(); }
    bool steering() const { return down_; }

private:
    void Queue(PointerPhase phase, glm::vec2 position);

    std::deque<PointerEvent> queue_;
    bool down_ = false;  // as far as the queued events take it
    glm::vec2 origin_{0.f};
    glm::vec2 at_{0.f};
};

}  // namespace hm
