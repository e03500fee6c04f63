/*
 * Keeps the shared surface size and scale positive: a zero or negative value becomes 1, so Set(0,
 * 960) stores 1 by 960.
 */
#include "engine/render/Screen.h"

namespace hm {

void Screen::Set(int width, int height, float dpiScale) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    dpiScale_ = dpiScale > 0.f ? dpiScale : 1.f;
}

}  // namespace hm
