/*
 * Builds sprites that carry either a shape or a code point, with the other field left at its
 * default, and gives shapes and unknown icons a size of 100 by 100 units.
 */
#include "engine/ui/Sprite.h"

#include "engine/ui/UiAssets.h"
#include "engine/ui/Utf8.h"

namespace hm {

Sprite Sprite::Shape(SpriteShape shape) {
    Sprite s;
    s.shape_ = shape;
    return s;
}

Sprite Sprite::Icon(char32_t codePoint) {
    Sprite s;
    s.codePoint_ = codePoint;
    return s;
}

Sprite Sprite::Icon(std::string_view utf8) {
    if (utf8.empty()) return {};
    size_t pos = 0;
    return Icon(Utf8::Next(utf8, pos));
}

glm::vec2 Sprite::NativeSize() const {
    if (isIcon())
        if (const hm::Icon* icon = UiAssets::Get().FindIcon(codePoint_)) return icon->nativeSize;
    return {100.f, 100.f};
}

}  // namespace hm
