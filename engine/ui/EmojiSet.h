#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextureAtlas.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace hm {

// A colour icon in the icon atlas (premultiplied RGBA).
struct Icon {
    glm::vec4 uv{0.f};
    glm::vec2 nativeSize{0.f};  // canvas units at which the icon shows pixel for pixel
    // Where the emoji's baseline falls, as a share of its height from the top (for inline icons).
    float baseline = 0.8f;
};

// Colour emoji from a bitmap colour font (Noto Color Emoji), rendered on first use and scaled
// down into the icon atlas.
class EmojiSet {
public:
    // Height in atlas pixels of one icon.
    static constexpr int kIconHeight = 96;

    static std::unique_ptr<EmojiSet> Load(FT_Library library, const std::string& path, TextureAtlas& atlas,
                                          std::string& error);
    ~EmojiSet();

    // The icon, rendered on first use; null when the font has no such emoji.
    const Icon* Find(char32_t codePoint);

private:
    EmojiSet() = default;

    FT_Face face_ = nullptr;
    TextureAtlas* atlas_ = nullptr;
    std::string path_;
    bool atlasFullReported_ = false;
    std::unordered_map<char32_t, std::unique_ptr<Icon>> icons_;
};

}  // namespace hm
