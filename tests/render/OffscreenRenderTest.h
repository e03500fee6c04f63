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

namespace hm::test {

// One offscreen window and renderer per suite (SDL's offscreen driver, llvmpipe), the desktop
// window's size, a fresh World per test, and Capture() to draw a frame, keep its pixels and
// write it beside the test as a PNG.
class OffscreenRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    static void SetUpTestSuite() {
        std::string error;
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        window = Window::Create(options, &error).release();
        if (window)
            renderer = new Renderer(window->isEs());
        else
            std::fprintf(stderr, "no offscreen window: %s\n", error.c_str());
    }
    static void TearDownTestSuite() {
        delete renderer;
        delete window;
        renderer = nullptr;
        window = nullptr;
    }

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no offscreen GL window on this machine";
        Input::Reset();
        Screen::Set(window->drawableWidth(), window->drawableHeight());
    }
    void TearDown() override { Input::Reset(); }

    void RunFor(float seconds) { world->RunFor(seconds, 1.f / 60.f); }

    void Capture(const std::string& file) {
        const int w = window->drawableWidth(), h = window->drawableHeight();
        renderer->Render({w, h, window->dpiScale()});
        pixels = renderer->ReadPixels(w, h);
        std::string error;
        EXPECT_TRUE(Renderer::SavePng(file, w, h, pixels, &error)) << error;
        window->Present();
    }

    static inline Window* window = nullptr;
    static inline Renderer* renderer = nullptr;

    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<uint8_t> pixels;
};

}  // namespace hm::test
