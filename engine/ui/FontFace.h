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

// One glyph of a face. Lengths are in em (multiply by the font size in canvas units); the image is
// a signed distance field in the shared distance atlas, so one raster serves every size.
struct Glyph {
    float advance = 0.f;
    glm::vec2 offset{0.f};  // from the pen on the baseline to the image's top-left corner (y up)
    glm::vec2 size{0.f};    // of the image, in em
    glm::vec4 uv{0.f};
    bool hasImage = false;
};

// A scalable outline face (TrueType) whose glyphs are rendered on first use.
class FontFace {
public:
    // Raster size of glyph distance fields and their spread (pixels either side of the outline).
    static constexpr int kRasterSize = 48;
    static constexpr int kSpread = 6;

    // Null with a message in error when the file cannot be opened as a face.
    static std::unique_ptr<FontFace> Load(FT_Library library, const std::string& path, TextureAtlas& atlas,
                                          std::string& error);
    ~FontFace();

    bool HasGlyph(char32_t codePoint) const;
    // The glyph, rendered on first use; null when the face has none for the code point.
    const Glyph* Find(char32_t codePoint);
    // Extra advance between two characters, in em.
    float Kerning(char32_t left, char32_t right) const;

    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative: below the baseline
    float lineHeight() const { return lineHeight_; }
    const std::string& path() const { return path_; }

private:
    FontFace() = default;

    FT_Face face_ = nullptr;
    TextureAtlas* atlas_ = nullptr;
    std::string path_;
    float ascender_ = 0.8f;
    float descender_ = -0.2f;
    float lineHeight_ = 1.2f;
    bool hasKerning_ = false;
    bool atlasFullReported_ = false;
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace hm
