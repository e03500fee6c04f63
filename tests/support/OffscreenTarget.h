#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace hm::test {

// A window of the desktop size drawn through SDL's offscreen driver (llvmpipe here), with its
// renderer: what the pixel tests draw into.
struct OffscreenTarget {
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    bool Open(std::string* error) {
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        window = Window::Create(options, error);
        if (!window) return false;
        renderer = std::make_unique<Renderer>(window->isEs());
        return true;
    }
    void Close() {
        renderer.reset();
        window.reset();
    }
    // Renders one frame and reads it back, bottom row first.
    std::vector<uint8_t> Draw() {
        const int w = window->drawableWidth(), h = window->drawableHeight();
        renderer->Render({w, h, window->dpiScale()});
        return renderer->ReadPixels(w, h);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

// A frame read back from an OffscreenTarget, x right and y up from the bottom-left corner, as
// screen points are.
struct Pixels {
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const {
        return &rgba[(size_t(OffscreenTarget::kHeight - 1 - y) * OffscreenTarget::kWidth + size_t(x)) * 4];
    }
};

}  // namespace hm::test
