/*
 * Starts FreeType once, then loads the default font and emoji set and builds the shapes, sharing
 * one distance atlas between fonts and shapes. Each failed step is logged and leaves the rest
 * usable. LoadFont adds further fonts through the same MakeFont path and caches them by their pair
 * of paths.
 */
#include "engine/ui/UiAssets.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

namespace hm {

UiAssets& UiAssets::Get() {
    static UiAssets assets;
    return assets;
}

UiAssets::UiAssets() : distanceAtlas_(2048, 2048, 1, 2), iconAtlas_(1024, 1024, 4, 3) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        Log::Error("ui: FreeType failed to start; text and icons are not drawn");
    }
    std::string error;
    if (library_) {
        defaultFont_ = MakeFont(kRegularFont, kBoldFont, error);
        if (!defaultFont_) Log::Error("ui: ", error);
        emoji_ = EmojiSet::Load(library_, kEmojiFont, iconAtlas_, error);
        if (!emoji_) Log::Error("ui: ", error);
    }
    // A font without faces stands in, because defaultFont() dereferences the pointer unchecked.
    if (!defaultFont_) defaultFont_ = std::make_unique<Font>(nullptr, nullptr);
    shapes_ = std::make_unique<ShapeSet>(distanceAtlas_);
}

// The resets are explicit because members are otherwise destroyed after this body, when
// FT_Done_FreeType has already run.
UiAssets::~UiAssets() {
    // Faces must go before the library that made them.
    defaultFont_.reset();
    fonts_.clear();
    emoji_.reset();
    if (library_) FT_Done_FreeType(library_);
}

Font* UiAssets::LoadFont(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    // The newline keeps pairs apart: "a" with "bc" and "ab" with "c" would otherwise share a key.
    const std::string key = regularPath + '\n' + boldPath;
    for (const auto& [k, font] : fonts_)
        if (k == key) return font.get();
    auto font = MakeFont(regularPath, boldPath, error);
    if (!font) return nullptr;
    // The pointer stays valid when the vector grows, since only the unique_ptr moves.
    return fonts_.emplace_back(key, std::move(font)).second.get();
}

std::unique_ptr<Font> UiAssets::MakeFont(const std::string& regularPath, const std::string& boldPath,
                                         std::string& error) {
    if (!library_) {
        error = "FreeType is not available";
        return nullptr;
    }
    auto regular = FontFace::Load(library_, regularPath, distanceAtlas_, error);
    if (!regular) return nullptr;
    std::unique_ptr<FontFace> bold;
    if (!boldPath.empty()) {
        // A separate message leaves the caller's error untouched when only the bold face fails.
        std::string boldError;
        bold = FontFace::Load(library_, boldPath, distanceAtlas_, boldError);
        if (!bold) Log::Warn("ui: ", boldError, "; bold text uses the regular face");
    }
    return std::make_unique<Font>(std::move(regular), std::move(bold));
}

const Icon* UiAssets::FindIcon(char32_t codePoint) {
    return emoji_ ? emoji_->Find(codePoint) : nullptr;
}

}  // namespace hm
