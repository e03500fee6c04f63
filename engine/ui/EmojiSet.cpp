/*
 * Opens a colour bitmap font and turns its glyphs into atlas icons on demand. Find loads a glyph,
 * resizes it to the fixed icon height, reorders its channels, writes it to the atlas and keeps the
 * resulting Icon by code point. The set owns the font face but borrows the atlas, which must stay
 * alive as long as Find is called.
 */
#include "engine/ui/EmojiSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

namespace hm {
namespace {

// Area-weighted reduction of a premultiplied four-channel image: every source pixel contributes
// to the destination pixels it overlaps, in proportion to the overlap.
std::vector<uint8_t> Downscale(const uint8_t* src, int sw, int sh, int pitch, int dw, int dh) {
    std::vector<float> acc(size_t(dw) * size_t(dh) * 4, 0.f);
    const float sx = float(dw) / float(sw);
    const float sy = float(dh) / float(sh);
    for (int y = 0; y < sh; ++y) {
        const float y0 = float(y) * sy, y1 = float(y + 1) * sy;
        for (int x = 0; x < sw; ++x) {
            const float x0 = float(x) * sx, x1 = float(x + 1) * sx;
            const uint8_t* p = src + size_t(y) * size_t(pitch) + size_t(x) * 4;
            for (int oy = int(y0); oy < dh && float(oy) < y1; ++oy) {
                // Overlaps are measured in destination pixels: at sy = 0.75, source row 1 spans
                // 0.75 to 1.5 and gives 0.25 to row 0 and 0.5 to row 1.
                const float wy = std::min(y1, float(oy + 1)) - std::max(y0, float(oy));
                for (int ox = int(x0); ox < dw && float(ox) < x1; ++ox) {
                    const float w = wy * (std::min(x1, float(ox + 1)) - std::max(x0, float(ox)));
                    float* a = &acc[(size_t(oy) * size_t(dw) + size_t(ox)) * 4];
                    for (int c = 0; c < 4; ++c) a[c] += w * float(p[c]);
                }
            }
        }
    }
    std::vector<uint8_t> out(acc.size());
    const float norm = 1.f / (sx * sy);
    for (size_t i = 0; i < acc.size(); ++i)
        out[i] = uint8_t(std::clamp(std::lround(acc[i] * norm), 0l, 255l));
    return out;
}

}  // namespace

std::unique_ptr<EmojiSet> EmojiSet::Load(FT_Library library, const std::string& path, TextureAtlas& atlas,
                                         std::string& error) {
    std::unique_ptr<EmojiSet> set(new EmojiSet());
    if (FT_Error e = FT_New_Face(library, path.c_str(), 0, &set->face_)) {
        // The early return destroys the set, and a null face tells the destructor there is nothing
        // to close.
        set->face_ = nullptr;
        error = "cannot open emoji font " + path + " (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    if (!FT_HAS_COLOR(set->face_) || set->face_->num_fixed_sizes < 1 || FT_Select_Size(set->face_, 0) != 0) {
        error = "emoji font " + path + " has no colour bitmaps";
        return nullptr;
    }
    set->atlas_ = &atlas;
    set->path_ = path;
    return set;
}

EmojiSet::~EmojiSet() {
    // The face belongs to the library passed to Load, so the set must be destroyed before that
    // library is shut down.
    if (face_) FT_Done_Face(face_);
}

const Icon* EmojiSet::Find(char32_t codePoint) {
    if (auto it = icons_.find(codePoint); it != icons_.end()) return it->second.get();
    const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(codePoint));
    if (index == 0) return nullptr;
    // A failure is remembered too, so a missing picture costs one attempt, not one per frame.
    auto& slot = icons_[codePoint];
    if (FT_Load_Glyph(face_, index, FT_LOAD_COLOR) != 0) return nullptr;
    // The bitmap lives in the face's glyph slot, which the next FT_Load_Glyph overwrites, so it is
    // used up within this call.
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) return nullptr;

    const int sw = int(bitmap.width), sh = int(bitmap.rows);
    const int dh = kIconHeight;
    // Keeps the proportions: a 136 × 128 bitmap becomes 102 × 96. The minimum of 1 keeps a very
    // narrow glyph from rounding to no width.
    const int dw = std::max(1, int(std::lround(float(sw) * float(dh) / float(sh))));
    std::vector<uint8_t> pixels = Downscale(bitmap.buffer, sw, sh, bitmap.pitch, dw, dh);
    // FreeType gives BGRA; GLES has no BGRA upload, so the atlas holds RGBA.
    for (size_t i = 0; i < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);

    auto region = atlas_->Allocate(dw, dh);
    if (!region) {
        // The empty slot stays in the map, so this code point is not tried again, and the flag
        // limits the warning to one per set.
        if (!atlasFullReported_) {
            atlasFullReported_ = true;
            Log::Warn("ui: the icon atlas is full; later emoji of ", path_, " are not drawn");
        }
        return nullptr;
    }
    atlas_->Write(*region, pixels.data(), dw * 4);
    slot = std::make_unique<Icon>();
    slot->uv = atlas_->UvRect(*region);
    slot->nativeSize = {float(dw), float(dh)};
    // bitmap_top counts pixels from the baseline up to the top row, so a top of 96 in 128 rows
    // gives 0.75. As a share of the height, it holds after resizing too.
    slot->baseline = std::clamp(float(face_->glyph->bitmap_top) / float(sh), 0.f, 1.f);
    return slot.get();
}

}  // namespace hm
