#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace hm {

struct WindowOptions {
    std::string title = "Hollowmead";
    int width = 540;  // window points
    int height = 960;
    // Render through SDL's offscreen driver (EGL, no display): screenshots and render tests.
    bool offscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Ask for GLES 3.0 only, as a phone offers (desktop GL 3.3 core is tried first otherwise).
    bool gles = false;
};

// The SDL window and its GL context (3.3 core, or GLES 3.0 where that is all there is). It keeps
// Screen current as the window is resized or moves between displays.
class Window {
public:
    // Null with a message in error when SDL, the window or the context cannot be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    int width() const { return width_; }  // points
    int height() const { return height_; }
    int drawableWidth() const { return drawableWidth_; }  // pixels
    int drawableHeight() const { return drawableHeight_; }
    float dpiScale() const { return width_ > 0 ? float(drawableWidth_) / float(width_) : 1.f; }
    bool isEs() const { return isEs_; }
    bool vsync() const { return vsync_; }
    bool offscreen() const { return offscreen_; }

    // Re-reads the window and drawable sizes (after a resize event) and updates Screen.
    void RefreshSize();
    void ToggleFullscreen();
    void Present();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    bool isEs_ = false;
    bool vsync_ = false;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size before fullscreen, to go back to
};

}  // namespace hm
