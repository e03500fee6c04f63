/*
 * Picks one of a font's two faces, each standing in for the other when it is missing; the default
 * font comes from UiAssets.
 */
#include "engine/ui/Font.h"

#include "engine/ui/UiAssets.h"

namespace hm {

Font::Font(std::unique_ptr<FontFace> regular, std::unique_ptr<FontFace> bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {}

Font& Font::Default() {
    return UiAssets::Get().defaultFont();
}

FontFace* Font::Face(bool bold) const {
    if (bold && bold_) return bold_.get();
    return regular_ ? regular_.get() : bold_.get();
}

}  // namespace hm
