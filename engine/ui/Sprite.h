#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

namespace hm {

// The procedural pictures an Image can show besides icons. Circle and Ring are drawn exactly at
// any size; the others come from distance fields, so they stay sharp when scaled.
enum class SpriteShape : uint8_t { None, Circle, Ring, Star, Heart, Arrow, Check, Cross, Plus, Triangle };

// What an Image shows: nothing (a plain or rounded rectangle), a procedural shape, or a colour
// icon named by its emoji code point. A value type, cheap to copy and compare.
class Sprite {
public:
    Sprite() = default;
    static Sprite Shape(SpriteShape shape);
    static Sprite Icon(char32_t codePoint);
    // The first code point of a UTF-8 text ("🌾"); an empty text gives no sprite.
    static Sprite Icon(std::string_view utf8);

    bool isIcon() const { return codePoint_ != 0; }
    bool isShape() const { return shape_ != SpriteShape::None; }
    bool empty() const { return !isIcon() && !isShape(); }
    char32_t codePoint() const { return codePoint_; }
    SpriteShape shape() const { return shape_; }

    // Size in canvas units at which the sprite shows at its natural resolution.
    glm::vec2 NativeSize() const;

    bool operator==(const Sprite&) const = default;

private:
    char32_t codePoint_ = 0;
    SpriteShape shape_ = SpriteShape::None;
};

}  // namespace hm
