/*
 * Checks text layout against the real default font: glyph coverage, wrapping, alignment, best fit,
 * bold and rich sizes, and emoji icons. Each test fills in a settings struct, passes a string to
 * TextLayout, and inspects the returned line count, size, font size or placed glyphs. Because real
 * font metrics are involved, most width checks are inequalities, ratios or small tolerances rather
 * than exact values. Settings are often reused and altered between calls, so the order of
 * statements within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/common.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/Utf8.h"

namespace hm {
namespace {

// Fields other than the font size and box keep their defaults, so a test states just what it
// depends on.
TextLayoutSettings Box(float w, float h, float size = 40.f) {
    TextLayoutSettings s;
    s.fontSize = size;
    s.box = {w, h};
    return s;
}

// Every letter of the Vietnamese texts the game shows has a glyph in both faces.
TEST(TextLayout, VietnameseTextHasEveryGlyph) {
    const char* texts[] = {"Tiếng Việt",
                           "Thu hoạch",
                           "Gieo hạt",
                           "Tưới nước",
                           "Nâng cấp",
                           "Đồng ý",
                           "ăâđêôơư ẠẢẤẦẨẪẬẮẰẲẴẶẸẺẼẾỀỂỄỆỈỊỌỎỐỒỔỖỘỚỜỞỠỢỤỦỨỪỬỮỰỲỴỶỸ",
                           "Ñandú çà ßø Łódź"};
    // Both faces are searched directly and then used through Layout, so a character must exist in
    // the face and also survive the full layout path.
    for (bool bold : {false, true}) {
        FontFace* face = Font::Default().Face(bold);
        ASSERT_NE(face, nullptr);
        for (const char* t : texts) {
            for (char32_t c : Utf8::Decode(t)) {
                if (c == ' ') continue;
                const Glyph* g = face->Find(c);
                // This has to be an ASSERT because the next line dereferences the glyph. The
                // message gives the code point in hex, which identifies a letter that may look
                // like its neighbours.
                ASSERT_NE(g, nullptr) << t << " U+" << std::hex << unsigned(c);
                EXPECT_TRUE(g->hasImage) << t << " U+" << std::hex << unsigned(c);
            }
            TextLayoutSettings s = Box(2000.f, 100.f);
            s.bold = bold;
            const TextLayoutResult r = TextLayout::Layout(t, s);
            EXPECT_EQ(r.missingCount, 0) << t;
        }
    }
}

TEST(TextLayout, WrapsAtSpacesInsideTheBox) {
    TextLayoutSettings s = Box(260.f, 400.f);
    // Laying the text out unwrapped first proves that it is wider than 260, so the extra lines
    // found afterwards are really caused by the box.
    s.wrap = false;
    const TextLayoutResult oneLine = TextLayout::Layout("Thu hoạch Tiếng Việt", s);
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_GT(oneLine.size.x, 260.f);
    s.wrap = true;
    const TextLayoutResult wrapped = TextLayout::Layout("Thu hoạch Tiếng Việt", s);
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.x, 260.f + 0.01f);
    // Glyph quads get two units of slack here, while the measured line width above is held to
    // 0.01.
    for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.max.x, 262.f);
    // A single word longer than the box breaks between letters rather than overflowing.
    const TextLayoutResult word = TextLayout::Layout("Aaaaaaaaaaaaaaaaaaaaaaaa", s);
    EXPECT_GE(word.lineCount, 2);
    EXPECT_LE(word.size.x, 260.f + 0.01f);
    // Newlines always break.
    EXPECT_EQ(TextLayout::Layout("a\nb\n\nc", s).lineCount, 4);
}

TEST(TextLayout, AlignsWithinTheBox) {
    // Where the ink of "HHHH" must lie in a 600 × 300 box: the left, centre or right third,
    // and the top, middle or bottom third.
    const TextAnchor anchors[] = {TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                                  TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                  TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
    for (TextAnchor anchor : anchors) {
        TextLayoutSettings s = Box(600.f, 300.f);
        s.alignment = anchor;
        const TextLayoutResult r = TextLayout::Layout("HHHH", s);
        ASSERT_EQ(r.glyphs.size(), 4u);
        // The bounds start inverted so that the first glyph replaces both corners.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const PlacedGlyph& g : r.glyphs) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        const glm::vec2 mid = (lo + hi) * 0.5f;
        // This relies on the enum running row by row from the upper left. LowerCenter is 7, giving
        // column 7 % 3 = 1 and row 7 / 3 = 2.
        const int column = int(anchor) % 3, row = int(anchor) / 3;
        EXPECT_EQ(int(mid.x / 200.f), column) << int(anchor);
        // Glyph y grows upward from the bottom of the box while rows count from the top, hence the
        // flip: a middle at y = 250 gives 2 - 2 = 0, the upper row.
        EXPECT_EQ(2 - int(mid.y / 100.f), row) << int(anchor);
        if (column == 1) {
            EXPECT_NEAR(mid.x, 300.f, 8.f);
        }
    }
}

TEST(TextLayout, BestFitShrinksLongTextToTheBox) {
    TextLayoutSettings s = Box(300.f, 75.f, 60.f);
    // Without wrapping, the long text can meet the 300 width only by using a smaller font.
    s.wrap = false;
    s.bestFit = true;
    s.minSize = 10.f;
    const TextLayoutResult fit = TextLayout::Layout("Thu hoạch ngay bây giờ", s);
    EXPECT_LT(fit.fontSize, 60.f);
    EXPECT_GE(fit.fontSize, 10.f);
    EXPECT_LE(fit.size.x, 300.f + 0.1f);
    // Text that already fits keeps the requested 60, so best fit shrinks but does not enlarge
    // here.
    const TextLayoutResult shortText = TextLayout::Layout("OK", s);
    EXPECT_FLOAT_EQ(shortText.fontSize, 60.f);
}

TEST(TextLayout, BoldIsWiderAndRichSizesScale) {
    // The box is far wider than the text, so wrapping cannot disturb the width comparisons.
    TextLayoutSettings s = Box(5000.f, 200.f);
    const float regular = TextLayout::PreferredSize("Harvest 1234", s).x;
    s.bold = true;
    const float bold = TextLayout::PreferredSize("Harvest 1234", s).x;
    EXPECT_GT(bold, regular);
    s.bold = false;
    // The tag's 80 is twice the base size of 40, so the width should double, give or take five
    // percent.
    const float big = TextLayout::PreferredSize("<size=80>Harvest 1234</size>", s).x;
    EXPECT_NEAR(big, regular * 2.f, regular * 0.05f);
}

TEST(TextLayout, EmojiInTextBecomeIcons) {
    TextLayoutSettings s = Box(800.f, 100.f);
    s.color = {0.2f, 0.4f, 0.6f, 0.5f};
    const TextLayoutResult r = TextLayout::Layout("5 🪙 + 2 💎", s);
    EXPECT_EQ(r.missingCount, 0);
    int icons = 0;
    for (const PlacedGlyph& g : r.glyphs) {
        if (!g.icon) continue;
        ++icons;
        // Icons keep their own colours: the text's tint is replaced by white and only its alpha of
        // 0.5 carries over.
        EXPECT_EQ(g.color, glm::vec4(1.f, 1.f, 1.f, 0.5f));
        EXPECT_GT(g.max.x - g.min.x, 30.f);
    }
    EXPECT_EQ(icons, 2);
    // A private-use character exists nowhere: it is counted and skipped, never a crash.
    EXPECT_EQ(TextLayout::Layout("a\xEE\x80\x80"
                                 "b",
                                 s)
                  .missingCount,
              1);
}

}  // namespace
}  // namespace hm
