#pragma once

namespace hm {

// The size of the drawing surface in pixels, shared by cameras and the interface. The window
// keeps it current; headless runs and tests keep the default portrait size or set their own.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Drawable pixels per window point (2 on a high-density display).
    static float dpiScale() { return dpiScale_; }
    static void Set(int width, int height, float dpiScale = 1.f);

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpiScale_ = 1.f;
};

}  // namespace hm
