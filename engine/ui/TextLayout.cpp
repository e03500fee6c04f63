/*
 * Places text as glyph and icon rectangles in a box whose origin is bottom-left, with y up. Shape
 * turns the text into measured characters, BreakLines groups them into lines, and Place gives them
 * positions. Lines hold indices into the character vector, so the two must come from the same
 * pass. With best fit, Layout repeats shaping and breaking at several sizes and places only the
 * size chosen. PreferredSize takes the same path without wrapping or fitting.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/Utf8.h"

namespace hm::TextLayout {
namespace {

// Inline emoji are a little taller than capitals and sit on the baseline like a letter.
constexpr float kIconEm = 1.15f;

// One shaped character: it has a glyph or an icon, or is a line break with neither and no advance.
struct Char {
    char32_t cp = 0;
    TextRunStyle style;
    FontFace* face = nullptr;
    const Glyph* glyph = nullptr;
    const Icon* icon = nullptr;
    float advance = 0.f;  // canvas units, kerning with the previous character included
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
// Dropped before lookup, so variation selectors and joiners don't count as missing, and a CR LF
// pair breaks the line once.
bool IsZeroWidth(char32_t c) {
    return c == 0xFE0F || c == 0xFE0E || c == 0x200D || c == 0x200B || c == '\r';
}

std::vector<Char> Shape(std::string_view text, const TextLayoutSettings& s, float scale, int& missing) {
    TextRunStyle base;
    base.bold = s.bold;
    base.color = s.color;
    base.size = s.fontSize;
    std::vector<TextRun> runs;
    if (s.richText) {
        runs = RichText::Parse(text, base);
    } else {
        runs.push_back({Utf8::Decode(text), base});
    }
    Font& font = s.font ? *s.font : Font::Default();
    UiAssets& assets = UiAssets::Get();
    std::vector<Char> chars;
    missing = 0;
    for (TextRun& run : runs) {
        run.text = Utf8::ComposeAccents(run.text);
        // Scaling every run, not just the base size, keeps sizes set by tags in proportion during
        // best fit.
        run.style.size *= scale;
        FontFace* face = font.Face(run.style.bold);
        for (char32_t cp : run.text) {
            if (IsZeroWidth(cp)) continue;
            Char c;
            c.cp = cp == '\t' ? U' ' : cp;
            c.style = run.style;
            c.face = face;
            if (c.cp == '\n') {
                chars.push_back(c);
                continue;
            }
            const float size = run.style.size;
            if (face && (c.glyph = face->Find(c.cp))) {
                c.advance = c.glyph->advance * size;
                // Kerning needs two glyphs of the same face, so there is none after an icon, a
                // line break or a change of face.
                if (!chars.empty() && chars.back().face == face && chars.back().glyph)
                    c.advance += face->Kerning(chars.back().cp, c.cp) * size;
            } else if ((c.icon = assets.FindIcon(c.cp))) {
                c.advance = size * kIconEm * c.icon->nativeSize.x / c.icon->nativeSize.y;
            } else {
                ++missing;
                continue;
            }
            chars.push_back(c);
        }
    }
    return chars;
}

struct Line {
    size_t begin = 0, end = 0;  // [begin, end) of the characters shown on the line
    float width = 0.f;
    float maxSize = 0.f;
};

// Greedy breaking at spaces; a word longer than the box breaks between characters.
std::vector<Line> BreakLines(const std::vector<Char>& chars, float width, bool wrap, float baseSize) {
    std::vector<Line> lines;
    Line line;
    size_t lastSpace = SIZE_MAX;
    float pen = 0.f;
    // Closes the current line at end and starts the following one at next; a space or line break
    // between the two belongs to neither.
    auto finish = [&](size_t end, size_t next) {
        line.end = end;
        // Trailing spaces take no room at the end of a line.
        float w = 0.f;
        line.maxSize = 0.f;
        size_t shown = line.begin;
        for (size_t i = line.begin; i < line.end; ++i) {
            w += chars[i].advance;
            line.maxSize = std::max(line.maxSize, chars[i].style.size);
            if (!IsSpace(chars[i].cp)) {
                line.width = w;
                shown = i + 1;
            }
        }
        if (shown == line.begin) line.width = 0.f;
        // An empty line still needs a height, so it takes the base size.
        if (line.maxSize == 0.f) line.maxSize = baseSize;
        lines.push_back(line);
        line = Line{};
        line.begin = next;
        lastSpace = SIZE_MAX;
        pen = 0.f;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == '\n') {
            finish(i, i + 1);
            continue;
        }
        // Spaces never start a new line, however far they run past the box.
        if (IsSpace(c.cp)) {
            lastSpace = i;
            pen += c.advance;
            continue;
        }
        // Requiring i past line.begin leaves at least one character on the line, so one wider than
        // the box does not put an empty line before itself.
        if (wrap && pen + c.advance > width + 0.01f && i > line.begin) {
            if (lastSpace != SIZE_MAX && lastSpace >= line.begin) {
                finish(lastSpace, lastSpace + 1);
                // The part of the word already passed moves down and must be measured again. With
                // characters 10 wide and a box of 45, "ab cd" breaks at d: the line ends at index
                // 2, the pen restarts at 10 for c, and d brings it to 20.
                for (size_t k = line.begin; k < i; ++k) pen += chars[k].advance;
            } else {
                finish(i, i);
            }
        }
        pen += c.advance;
    }
    // Runs even for empty text, so there is at least one line.
    finish(chars.size(), chars.size());
    return lines;
}

TextLayoutResult Place(const std::vector<Char>& chars, const std::vector<Line>& lines,
                       const TextLayoutSettings& s, Font& font, float usedSize) {
    TextLayoutResult out;
    out.fontSize = usedSize;
    out.lineCount = int(lines.size());
    FontFace* regular = font.Face(false);
    const float ascender = regular ? regular->ascender() : 0.8f;
    const float lineHeight = regular ? regular->lineHeight() : 1.2f;

    float blockHeight = 0.f;
    for (const Line& l : lines) blockHeight += l.maxSize * lineHeight * s.lineSpacing;
    float widest = 0.f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    out.size = {widest, blockHeight};

    // Alignment values run in rows of three from the top left, so 4 is row 1, column 1. In a box
    // 100 high, a block of 40 then has its top at 70.
    const int column = int(s.alignment) % 3;
    const int row = int(s.alignment) / 3;
    float top = s.box.y;
    if (row == 1) top = s.box.y * 0.5f + blockHeight * 0.5f;
    if (row == 2) top = blockHeight;

    for (const Line& l : lines) {
        const float baseline = top - l.maxSize * ascender;
        float pen = 0.f;
        if (column == 1) pen = (s.box.x - l.width) * 0.5f;
        if (column == 2) pen = s.box.x - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Char& c = chars[i];
            const float size = c.style.size;
            if (c.glyph && c.glyph->hasImage) {
                PlacedGlyph g;
                g.min = {pen + c.glyph->offset.x * size,
                         baseline + (c.glyph->offset.y - c.glyph->size.y) * size};
                g.max = {g.min.x + c.glyph->size.x * size, baseline + c.glyph->offset.y * size};
                g.uv = c.glyph->uv;
                g.color = c.style.color;
                g.fontSize = size;
                out.glyphs.push_back(g);
            } else if (c.icon) {
                PlacedGlyph g;
                const float h = size * kIconEm;
                // The icon's baseline is a share measured from its top: at 0.9 and a height of 46,
                // 4.6 units hang below the text baseline.
                g.min = {pen, baseline - h * (1.f - c.icon->baseline)};
                g.max = {pen + c.advance, g.min.y + h};
                g.uv = c.icon->uv;
                // Icons keep their own colours; only the label's opacity applies.
                g.color = {1.f, 1.f, 1.f, c.style.color.a};
                g.fontSize = size;
                g.icon = true;
                out.glyphs.push_back(g);
            }
            pen += c.advance;
        }
        top -= l.maxSize * lineHeight * s.lineSpacing;
    }
    return out;
}

// Measures height as Place does; if the two differed, best fit could accept a size that overflows.
bool Fits(const std::vector<Line>& lines, const TextLayoutSettings& s, Font& font) {
    FontFace* regular = font.Face(false);
    const float lineHeight = regular ? regular->lineHeight() : 1.2f;
    float height = 0.f;
    for (const Line& l : lines) {
        if (l.width > s.box.x + 0.01f) return false;
        height += l.maxSize * lineHeight * s.lineSpacing;
    }
    return height <= s.box.y + 0.01f;
}

}  // namespace

TextLayoutResult Layout(std::string_view text, const TextLayoutSettings& s) {
    Font& font = s.font ? *s.font : Font::Default();
    int missing = 0;
    if (s.bestFit && s.fontSize > s.minSize) {
        // Largest size in [minSize, fontSize] that fits, to a tenth of a unit.
        float lo = std::max(1.f, s.minSize), hi = s.fontSize;
        auto tryScale = [&](float size, std::vector<Char>& chars, std::vector<Line>& lines) {
            chars = Shape(text, s, size / s.fontSize, missing);
            lines = BreakLines(chars, s.box.x, s.wrap, size);
            return Fits(lines, s, font);
        };
        std::vector<Char> chars;
        std::vector<Line> lines;
        if (tryScale(hi, chars, lines)) {
            TextLayoutResult r = Place(chars, lines, s, font, hi);
            r.missingCount = missing;
            return r;
        }
        // lo rises to sizes that fit and hi drops to sizes that don't. From 10 to 40 the gap falls
        // below 0.1 after nine halvings.
        for (int i = 0; i < 12 && hi - lo > 0.1f; ++i) {
            const float mid = 0.5f * (lo + hi);
            if (tryScale(mid, chars, lines)) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        // The last size tried may have been one that failed, so the vectors are rebuilt for lo.
        // The result is ignored: at the smallest size the text is placed even if it overflows.
        tryScale(lo, chars, lines);
        TextLayoutResult r = Place(chars, lines, s, font, lo);
        r.missingCount = missing;
        return r;
    }
    const std::vector<Char> chars = Shape(text, s, 1.f, missing);
    const std::vector<Line> lines = BreakLines(chars, s.box.x, s.wrap, s.fontSize);
    TextLayoutResult r = Place(chars, lines, s, font, s.fontSize);
    r.missingCount = missing;
    return r;
}

glm::vec2 PreferredSize(std::string_view text, const TextLayoutSettings& settings) {
    // Without wrapping or best fit the size no longer depends on the box.
    TextLayoutSettings s = settings;
    s.wrap = false;
    s.bestFit = false;
    return Layout(text, s).size;
}

}  // namespace hm::TextLayout
