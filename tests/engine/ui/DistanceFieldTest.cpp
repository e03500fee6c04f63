#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "engine/ui/DistanceField.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/UiAssets.h"

namespace hm {
namespace {

constexpr int kSpread = FontFace::kSpread;

// A solid 20 × 12 block: the field is widened by the spread, symmetric, crosses 128 on the
// block's border, rises towards the middle and is 0 a spread or more away.
TEST(DistanceField, SolidBlockCrossesTheMiddleOnItsBorder) {
    const int w = 20, h = 12, pitch = 24;  // a pitch wider than the rows, as FreeType's can be
    std::vector<uint8_t> block(size_t(pitch) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) block[size_t(y) * pitch + size_t(x)] = 255;
    for (int y = 0; y < h; ++y) block[size_t(y) * pitch + size_t(w) + 1] = 255;  // beyond the row: ignored
    const std::vector<uint8_t> field = DistanceFieldFromCoverage(block.data(), w, h, pitch, kSpread);
    const int fw = w + 2 * kSpread, fh = h + 2 * kSpread;
    ASSERT_EQ(field.size(), size_t(fw) * size_t(fh));
    auto at = [&](int x, int y) { return int(field[size_t(y) * size_t(fw) + size_t(x)]); };
    const int midY = kSpread + h / 2;
    for (int x = 0; x < fw; ++x) {
        EXPECT_EQ(at(x, midY), at(fw - 1 - x, midY)) << x;
        if (x > 0 && x <= fw / 2) {
            EXPECT_GE(at(x, midY), at(x - 1, midY)) << x;
        }
    }
    EXPECT_LT(at(kSpread - 1, midY), 128);
    EXPECT_GT(at(kSpread, midY), 128);
    EXPECT_EQ(at(0, 0), 0);
    // Pixel centres lie half a pixel off the border: the first column is 5.5 pixels out, the
    // third inside 2.5 pixels in, at 128 / spread a pixel.
    EXPECT_EQ(at(0, midY), std::lround(128 - 5.5 * 128 / kSpread));
    EXPECT_EQ(at(kSpread + 2, midY), std::lround(128 + 2.5 * 128 / kSpread));
}

// Half-covered pixels put the outline through their centres.
TEST(DistanceField, HalfCoverageIsOnTheOutline) {
    std::vector<uint8_t> raster(10 * 10, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 4; ++x) raster[size_t(y) * 10 + size_t(x)] = 255;
        raster[size_t(y) * 10 + 4] = 128;
    }
    const std::vector<uint8_t> field = DistanceFieldFromCoverage(raster.data(), 10, 10, 10, kSpread);
    const int fw = 10 + 2 * kSpread;
    EXPECT_NEAR(field[size_t(kSpread + 5) * size_t(fw) + size_t(kSpread + 4)], 128, 1);
}

// Glyph fields agree with FreeType's own distance renderer where the shader reads them: on the
// outline to a quarter of a pixel, within a pixel of it to 0.6 of a pixel (slanted edges differ
// most, FreeType placing them from the coverage gradient).
TEST(DistanceField, MatchesFreeTypeNearTheOutlinesOfLetters) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Int spread = kSpread;
    FT_Property_Set(library, "bsdf", "spread", &spread);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, UiAssets::kRegularFont, 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, FontFace::kRasterSize);
    int compared = 0;
    for (char32_t c : U"AOgkSW&8é") {
        if (c == 0) break;
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING), 0);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        const FT_Bitmap& coverage = face->glyph->bitmap;
        const int w = int(coverage.width), h = int(coverage.rows);
        const std::vector<uint8_t> ours =
            DistanceFieldFromCoverage(coverage.buffer, w, h, coverage.pitch, kSpread);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF), 0);
        const FT_Bitmap& theirs = face->glyph->bitmap;
        ASSERT_EQ(int(theirs.width), w + 2 * kSpread);
        ASSERT_EQ(int(theirs.rows), h + 2 * kSpread);
        for (int y = 0; y < int(theirs.rows); ++y)
            for (int x = 0; x < int(theirs.width); ++x) {
                const int expected = theirs.buffer[size_t(y) * size_t(theirs.pitch) + size_t(x)];
                const int offset = std::abs(expected - 128);
                if (offset > 128 / kSpread) continue;
                const double pixels = offset <= 128 / kSpread / 4 ? 0.25 : 0.6;
                EXPECT_NEAR(ours[size_t(y) * theirs.width + size_t(x)], expected, pixels * 128 / kSpread)
                    << "glyph " << char(c) << " at " << x << "," << y;
                ++compared;
            }
    }
    EXPECT_GT(compared, 1000);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace hm
