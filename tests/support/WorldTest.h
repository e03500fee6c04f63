#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"

namespace hm::test {

// A fresh World per test, stepped at a fixed 60 Hz unless a test says otherwise.
class WorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    void RunFor(float seconds) { world->RunFor(seconds, kFrame); }

    std::unique_ptr<World> world = std::make_unique<World>();
};

}  // namespace hm::test
