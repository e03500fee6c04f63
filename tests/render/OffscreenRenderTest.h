#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "tests/support/OffscreenTarget.h"

namespace hm::test {

// One offscreen window and renderer per suite (SDL's offscreen driver, llvmpipe), the desktop
// window's size, a fresh World per test, and Capture() to draw a frame, keep its pixels and
// write it beside the test as a PNG.
class OffscreenRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        target = std::make_unique<OffscreenTarget>();
        std::string error;
        if (target->Open(&error)) {
            window = target->window.get();
            renderer = target->renderer.get();
        } else {
            std::fprintf(stderr, "no offscreen window: %s\n", error.c_str());
        }
    }
    static void TearDownTestSuite() {
        window = nullptr;
        renderer = nullptr;
        target.reset();
    }

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no offscreen GL window on this machine";
        Input::Reset();
        Screen::Set(window->drawableWidth(), window->drawableHeight());
    }
    void TearDown() override { Input::Reset(); }

    void RunFor(float seconds) { world->RunFor(seconds, 1.f / 60.f); }

    void Capture(const std::string& file) {
        pixels = target->Draw();
        std::string error;
        EXPECT_TRUE(
            Renderer::SavePng(file, window->drawableWidth(), window->drawableHeight(), pixels, &error))
            << error;
        window->Present();
    }

    static inline std::unique_ptr<OffscreenTarget> target;
    static inline Window* window = nullptr;
    static inline Renderer* renderer = nullptr;

    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<uint8_t> pixels;
};

}  // namespace hm::test
