/*
 * Turns steering, releasing and tapping into a queue of pointer events, which Flush passes to
 * Input one at a time, oldest first.
 */
#include "game/bot/BotFinger.h"

namespace hm {

void BotFinger::Queue(PointerPhase phase, glm::vec2 position) {
    queue_.push_back({phase, position});
    at_ = position;
}

void BotFinger::Steer(glm::vec2 origin, glm::vec2 direction) {
    if (!down_) {
        down_ = true;
        origin_ = origin;
        Queue(PointerPhase::Down, origin);
        return;
    }
    // Measured from where the finger went down, so an origin passed while it is held has no
    // effect.
    Queue(PointerPhase::Move, origin_ + direction * kDragPixels);
}

void BotFinger::Release() {
    if (!down_) return;
    down_ = false;
    Queue(PointerPhase::Up, at_);
}

void BotFinger::Tap(glm::vec2 point) {
    Release();
    Queue(PointerPhase::Down, point);
    Queue(PointerPhase::Up, point);
}

bool BotFinger::Flush() {
    if (queue_.empty()) return false;
    const PointerEvent e = queue_.front();
    queue_.pop_front();
    Input::InjectPointer(e.phase, e.position);
    return true;
}

}  // namespace hm
