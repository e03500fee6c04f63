#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/TextureAtlas.h"
#include "engine/ui/UiAssets.h"

namespace hm {
namespace {

TEST(TextureAtlas, RegionsNeverOverlapAndFillUp) {
    TextureAtlas atlas(128, 128, 1, 1);
    std::vector<TextureAtlas::Region> regions;
    while (auto r = atlas.Allocate(20, 14)) regions.push_back(*r);
    EXPECT_GE(regions.size(), 30u);  // (128 / 22) × (128 / 16) = 5 × 8 at the least
    for (size_t i = 0; i < regions.size(); ++i) {
        const auto& a = regions[i];
        EXPECT_GE(a.position.x, 1);
        EXPECT_LE(a.position.x + a.size.x, 127);
        for (size_t j = i + 1; j < regions.size(); ++j) {
            const auto& b = regions[j];
            const bool apart =
                a.position.x + a.size.x < b.position.x || b.position.x + b.size.x < a.position.x ||
                a.position.y + a.size.y < b.position.y || b.position.y + b.size.y < a.position.y;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
    EXPECT_FALSE(atlas.Allocate(200, 10).has_value());
    const uint64_t before = atlas.version();
    std::vector<uint8_t> pixels(20 * 14, 255);
    atlas.Write(regions[3], pixels.data(), 20);
    EXPECT_GT(atlas.version(), before);
    const auto& r = regions[3];
    EXPECT_EQ(atlas.pixels()[size_t(r.position.y) * 128 + size_t(r.position.x)], 255);
    EXPECT_EQ(atlas.pixels()[size_t(r.position.y - 1) * 128 + size_t(r.position.x)], 0);
}

// Regions fill the atlas from the first row up; the rows in use bound where any pixel can be.
TEST(TextureAtlas, UsedRowsCoverEveryRegionAndItsPadding) {
    TextureAtlas atlas(64, 256, 4, 2);
    EXPECT_EQ(atlas.usedRows(), 0);
    int top = 0;
    for (int i = 0; i < 12; ++i) {
        auto r = atlas.Allocate(10 + i, 7 + 3 * i);
        ASSERT_TRUE(r.has_value());
        top = std::max(top, r->position.y + r->size.y + 2);
        EXPECT_EQ(atlas.usedRows(), top) << i;
    }
    EXPECT_LT(atlas.usedRows(), atlas.height());
}

// An atlas holds its used rows only, grows as regions reach further down, and keeps what was
// written when it grows.
TEST(TextureAtlas, HoldsTheUsedRowsAndKeepsPixelsAsItGrows) {
    TextureAtlas atlas(512, 2048, 4, 1);
    EXPECT_EQ(atlas.heldBytes(), 0u);
    const auto first = atlas.Allocate(16, 16);
    ASSERT_TRUE(first.has_value());
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 1);
    atlas.Write(*first, pixels.data(), 16 * 4);
    EXPECT_LE(atlas.heldBytes(), 512u * 4u * 64u);
    std::optional<TextureAtlas::Region> last;
    while (auto r = atlas.Allocate(100, 60)) last = r;
    ASSERT_TRUE(last.has_value());
    EXPECT_GT(last->position.y, 1900);
    EXPECT_GE(atlas.heldBytes(), size_t(atlas.usedRows()) * 512u * 4u);
    EXPECT_LE(atlas.heldBytes(), 2u * 512u * 2048u * 4u);
    const std::vector<uint8_t> blank(100 * 60 * 4, 0);
    atlas.Write(*last, blank.data(), 100 * 4);  // the last rows are writable
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 * 4; ++x)
            ASSERT_EQ(atlas.pixels()[size_t(first->position.y + y) * 512 * 4 + size_t(first->position.x) * 4 +
                                     size_t(x)],
                      pixels[size_t(y) * 64 + size_t(x)])
                << x << "," << y;
}

// The game's product and currency icons come from the colour emoji font, swizzled to RGBA.
TEST(EmojiIcons, RenderInColourIntoTheIconAtlas) {
    UiAssets& assets = UiAssets::Get();
    const char* icons[] = {"🌾", "🥚", "🥛", "🍞", "🪙", "💎"};
    for (const char* name : icons) {
        const Sprite sprite = Sprite::Icon(name);
        const Icon* icon = assets.FindIcon(sprite.codePoint());
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_GT(icon->nativeSize.x, 60.f);
        EXPECT_EQ(sprite.NativeSize(), icon->nativeSize);
    }
    // The gem is blue: in its middle, blue beats red once the channels are in RGBA order.
    const Icon* gem = assets.FindIcon(U'💎');
    const TextureAtlas& atlas = assets.iconAtlas();
    long red = 0, blue = 0, opaque = 0;
    const int x0 = int(gem->uv.x * float(atlas.width())), x1 = int(gem->uv.z * float(atlas.width()));
    const int y0 = int(gem->uv.y * float(atlas.height())), y1 = int(gem->uv.w * float(atlas.height()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &atlas.pixels()[(size_t(y) * size_t(atlas.width()) + size_t(x)) * 4];
            if (p[3] < 200) continue;
            ++opaque;
            red += p[0];
            blue += p[2];
            EXPECT_LE(p[0], p[3]);  // premultiplied: no channel above alpha
        }
    EXPECT_GT(opaque, (x1 - x0) * (y1 - y0) / 5);
    EXPECT_GT(blue, red);
    EXPECT_EQ(assets.FindIcon(U'A'), nullptr);
}

TEST(ShapeSprites, DistanceFieldsAreInsideAtTheCentre) {
    UiAssets& assets = UiAssets::Get();
    const TextureAtlas& atlas = assets.distanceAtlas();
    for (SpriteShape shape :
         {SpriteShape::Star, SpriteShape::Heart, SpriteShape::Plus, SpriteShape::Triangle}) {
        const glm::vec4 uv = assets.shapes().Uv(shape);
        ASSERT_GT(uv.z, uv.x);
        auto at = [&](float u, float v) {
            const int x = int((uv.x + (uv.z - uv.x) * u) * float(atlas.width()));
            const int y = int((uv.y + (uv.w - uv.y) * v) * float(atlas.height()));
            return atlas.pixels()[size_t(y) * size_t(atlas.width()) + size_t(x)];
        };
        EXPECT_GT(at(0.5f, 0.5f), 128) << int(shape);
        EXPECT_LT(at(0.02f, 0.02f), 128) << int(shape);
    }
    EXPECT_EQ(assets.shapes().Uv(SpriteShape::Circle), glm::vec4(0.f));
}

}  // namespace
}  // namespace hm

namespace hm {
namespace {

// A font file that is missing or not a font is refused with a message naming it; the default
// font is unaffected.
TEST(FontAssets, UnreadableFontFilesAreReportedByName) {
    std::string error;
    EXPECT_EQ(UiAssets::Get().LoadFont("/nonexistent/Farm.ttf", "", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/Farm.ttf"), std::string::npos) << error;
    const std::string notAFont = std::string(HM_CONTENT_DIR) + "/../CMakeLists.txt";
    error.clear();
    EXPECT_EQ(UiAssets::Get().LoadFont(notAFont, "", error), nullptr);
    EXPECT_NE(error.find("CMakeLists.txt"), std::string::npos) << error;
    // A good regular face with a missing bold one still loads; bold text falls back to regular.
    error.clear();
    Font* font = UiAssets::Get().LoadFont(UiAssets::kRegularFont, "/nonexistent/Bold.ttf", error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->Face(true), font->Face(false));
    EXPECT_EQ(UiAssets::Get().LoadFont(UiAssets::kRegularFont, "/nonexistent/Bold.ttf", error), font);
    EXPECT_NE(Font::Default().Face(true), Font::Default().Face(false));
}

}  // namespace
}  // namespace hm
