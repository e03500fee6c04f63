#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/EmojiSet.h"
#include "engine/ui/Font.h"
#include "engine/ui/ShapeSet.h"
#include "engine/ui/TextureAtlas.h"

typedef struct FT_LibraryRec_* FT_Library;

namespace hm {

// The process-wide text and picture resources of the interface: the FreeType library, the
// distance atlas (glyphs and shapes), the icon atlas (colour emoji), the default font and the
// emoji set. Created on first use; CPU only, so headless runs lay text out without a GPU.
// A font file that cannot be read is reported once on stderr and its characters are not drawn.
class UiAssets {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

    static UiAssets& Get();
    ~UiAssets();

    // Another font asset from two font files (bold may be empty), owned here and loaded once per
    // pair of paths; null with a message when the regular face cannot be read.
    Font* LoadFont(const std::string& regularPath, const std::string& boldPath, std::string& error);

    Font& defaultFont() { return *defaultFont_; }
    // The colour emoji for a code point, rendered on first use, or null.
    const Icon* FindIcon(char32_t codePoint);
    const ShapeSet& shapes() const { return *shapes_; }

    TextureAtlas& distanceAtlas() { return distanceAtlas_; }
    TextureAtlas& iconAtlas() { return iconAtlas_; }

private:
    UiAssets();

    FT_Library library_ = nullptr;
    TextureAtlas distanceAtlas_;
    TextureAtlas iconAtlas_;
    std::unique_ptr<Font> MakeFont(const std::string& regularPath, const std::string& boldPath,
                                   std::string& error);

    std::unique_ptr<Font> defaultFont_;
    std::vector<std::pair<std::string, std::unique_ptr<Font>>> fonts_;
    std::unique_ptr<EmojiSet> emoji_;
    std::unique_ptr<ShapeSet> shapes_;
};

}  // namespace hm
