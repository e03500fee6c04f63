#pragma once

#include <glm/vec2.hpp>

#include "engine/platform/Input.h"
#include "tests/support/WorldTest.h"

namespace hm::test {

// A world test whose pointer moves like a finger: each phase goes in through Input, and the world
// steps once so the interface sees it.
class PointerTest : public WorldTest {
protected:
    void Down(glm::vec2 screen) { Pointer(PointerPhase::Down, screen); }
    void Move(glm::vec2 screen) { Pointer(PointerPhase::Move, screen); }
    void Up(glm::vec2 screen) { Pointer(PointerPhase::Up, screen); }
    void Tap(glm::vec2 screen) {
        Down(screen);
        Up(screen);
    }

private:
    void Pointer(PointerPhase phase, glm::vec2 screen) {
        Input::InjectPointer(phase, screen);
        Step();
    }
};

}  // namespace hm::test
