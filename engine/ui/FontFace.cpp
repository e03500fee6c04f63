/*
 * Turns characters into distance-field images in a shared atlas, with their metrics in em. Load
 * opens the FreeType face and sets its pixel size once, which the glyph loads in Find rely on.
 * Find renders a glyph at its first request and answers later ones from glyphs_. The face keeps a
 * pointer to the atlas and belongs to the FT_Library, so both must outlive it.
 */
#include "engine/ui/FontFace.h"

#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/ui/DistanceField.h"

namespace hm {

std::unique_ptr<FontFace> FontFace::Load(FT_Library library, const std::string& path, TextureAtlas& atlas,
                                         std::string& error) {
    std::unique_ptr<FontFace> font(new FontFace());
    if (FT_Error e = FT_New_Face(library, path.c_str(), 0, &font->face_)) {
        // With face_ null the destructor skips FT_Done_Face; the failure further down leaves it
        // set, so there the destructor closes the face.
        font->face_ = nullptr;
        error = "cannot open font " + path + " (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(font->face_) || FT_Set_Pixel_Sizes(font->face_, 0, kRasterSize) != 0) {
        error = "font " + path + " has no scalable outlines";
        return nullptr;
    }
    font->atlas_ = &atlas;
    font->path_ = path;
    const float units = float(font->face_->units_per_EM);
    font->ascender_ = float(font->face_->ascender) / units;
    font->descender_ = float(font->face_->descender) / units;
    font->lineHeight_ = float(font->face_->height) / units;
    font->hasKerning_ = FT_HAS_KERNING(font->face_);
    return font;
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
}

bool FontFace::HasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(face_, FT_ULong(codePoint)) != 0;
}

const Glyph* FontFace::Find(char32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second.get();
    const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(codePoint));
    // Index 0 is FreeType's missing glyph. Nothing is cached for it, so such a character is looked
    // up again each time.
    if (index == 0) return nullptr;

    auto glyph = std::make_unique<Glyph>();
    const float px = float(kRasterSize);
    // Distance fields from a coverage raster look the same as from the outline at the sizes
    // labels use, and ours costs a tenth of FreeType's (which takes over a millisecond a
    // glyph): a new screen's worth of text no longer holds up its first frame.
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0) {
        FT_GlyphSlot slot = face_->glyph;
        // The advance is in 64ths of a pixel: 1536 is 24 pixels, or 0.5 em at a raster size of 48.
        glyph->advance = float(slot->advance.x) / 64.f / px;
        // A space has no outline points: it keeps its advance and stays without an image.
        if (slot->outline.n_points > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
            slot->bitmap.width > 0 && slot->bitmap.rows > 0 && slot->bitmap.pitch > 0) {
            const FT_Bitmap& bitmap = slot->bitmap;
            // The field needs room for the spread on both sides, so a 20 by 30 bitmap takes a 32
            // by 42 region.
            const int width = int(bitmap.width) + 2 * kSpread, height = int(bitmap.rows) + 2 * kSpread;
            const std::vector<uint8_t> field = DistanceFieldFromCoverage(
                bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch, kSpread);
            if (auto region = atlas_->Allocate(width, height)) {
                atlas_->Write(*region, field.data(), width);
                glyph->uv = atlas_->UvRect(*region);
                // The corner moves left and up by the spread: a bitmap_left of 3 and a bitmap_top
                // of 36 give (-3, 42) pixels, or (-0.0625, 0.875) em.
                glyph->offset = {float(slot->bitmap_left - kSpread) / px,
                                 float(slot->bitmap_top + kSpread) / px};
                glyph->size = {float(width) / px, float(height) / px};
                glyph->hasImage = true;
            } else if (!atlasFullReported_) {
                // Warns once per face. The glyph is still cached with its advance, so text keeps
                // its spacing and the atlas is not asked for it again.
                atlasFullReported_ = true;
                Log::Warn("ui: the glyph atlas is full; later glyphs of ", path_, " are not drawn");
            }
        }
    }
    return glyphs_.emplace(codePoint, std::move(glyph)).first->second.get();
}

float FontFace::Kerning(char32_t left, char32_t right) const {
    if (!hasKerning_) return 0.f;
    FT_Vector delta{};
    // Unscaled kerning comes in font units: -100 in a face of 2000 units per em is -0.05 em.
    if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, FT_ULong(left)),
                       FT_Get_Char_Index(face_, FT_ULong(right)), FT_KERNING_UNSCALED, &delta) != 0)
        return 0.f;
    return float(delta.x) / float(face_->units_per_EM);
}

}  // namespace hm
