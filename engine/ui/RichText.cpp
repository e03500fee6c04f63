/*
 * Turns marked-up UTF-8 into runs of characters that share a style. Parse decodes the text,
 * FindTags collects the tags that are well formed and paired, and a stack of styles gets a push
 * for an opening tag and a pop for a closing one. Rejected tags never enter the list, so their
 * characters fall into the plain text between the accepted ones. Strip takes the same path and
 * keeps only the characters, so it agrees with Parse on what counts as markup.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace hm::RichText {
namespace {

// Longest tag looked for; a '<' with no '>' within reach is plain text.
constexpr size_t kMaxTagLength = 48;

enum class TagKind { Bold, Color, Size };

struct Tag {
    size_t begin = 0;  // index of '<' in the decoded text
    size_t end = 0;    // one past '>'
    TagKind kind = TagKind::Bold;
    bool closing = false;
    glm::vec4 color{1.f};
    float size = 0.f;
    bool relativeSize = false;
    bool matched = false;
};

char32_t Lower(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// One character beyond ASCII empties the whole result, which then matches no tag name, colour or
// number, so the tag is refused.
std::string Ascii(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c > 0x7F) return {};
        out.push_back(char(Lower(c)));
    }
    return out;
}

// Takes lowercase digits only; ParseColor lowers its input first.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<float> ParseNumber(std::string_view s) {
    float value = 0.f;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be used up, so "12px" fails. from_chars also accepts "inf" and "nan",
    // which the finite test refuses.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Parses the inside of <...> (without the brackets).
std::optional<Tag> ParseTag(std::u32string_view inner) {
    Tag tag;
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    const size_t eq = inner.find('=');
    // Without '=' the position is npos and substr takes the whole text as the name.
    const std::string name = Ascii(inner.substr(0, eq));
    std::string value = eq == std::u32string_view::npos ? std::string() : Ascii(inner.substr(eq + 1));
    // Kept apart from an empty value, so that <b=> and </size=> are refused although nothing
    // follows the '='.
    const bool hasValue = eq != std::u32string_view::npos;
    // Two characters at least, or a lone quote would count as both its own opening and closing
    // mark.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);

    if (name == "b") {
        if (hasValue) return std::nullopt;
        tag.kind = TagKind::Bold;
        return tag;
    }
    if (name == "color" || name == "size") {
        tag.kind = name == "color" ? TagKind::Color : TagKind::Size;
        if (tag.closing) {
            if (hasValue) return std::nullopt;
            return tag;
        }
        if (!hasValue) return std::nullopt;
        if (tag.kind == TagKind::Color) {
            auto c = ParseColor(value);
            if (!c) return std::nullopt;
            tag.color = *c;
            return tag;
        }
        std::string_view number = value;
        if (!number.empty() && number.back() == '%') {
            tag.relativeSize = true;
            number.remove_suffix(1);
        }
        auto n = ParseNumber(number);
        // The range holds for percentages too, before they are applied: 150% is checked as 150.
        if (!n || *n <= 0.f || *n > 10000.f) return std::nullopt;
        tag.size = *n;
        return tag;
    }
    return std::nullopt;
}

std::vector<Tag> FindTags(std::u32string_view text) {
    std::vector<Tag> tags;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        // The '<' counts towards the length, so the '>' can be at most 47 places after it.
        const size_t limit = std::min(text.size(), i + kMaxTagLength);
        size_t close = i + 1;
        while (close < limit && text[close] != '>' && text[close] != '<') ++close;
        // The scan also stops at a second '<', and the outer loop then reaches it: in "a < <b>"
        // the first stays text and the second starts a tag.
        if (close >= limit || text[close] != '>') continue;
        if (auto tag = ParseTag(text.substr(i + 1, close - i - 1))) {
            tag->begin = i;
            tag->end = close + 1;
            tags.push_back(*tag);
            // Resumes after the '>'. When parsing fails, the search goes on from the next
            // character instead.
            i = close;
        }
    }
    // A closing tag pairs with the innermost open tag of its kind; open tags left inside that
    // pair were never closed and stay text.
    std::vector<size_t> open;
    for (size_t t = 0; t < tags.size(); ++t) {
        if (!tags[t].closing) {
            open.push_back(t);
            continue;
        }
        auto it =
            std::find_if(open.rbegin(), open.rend(), [&](size_t o) { return tags[o].kind == tags[t].kind; });
        // A stray closing tag stays unmatched and is dropped below.
        if (it == open.rend()) continue;
        tags[*it].matched = tags[t].matched = true;
        // Converts the reverse iterator to a forward one on the same element, then removes it and
        // what was opened after it. In "<b><color=red>x</b>" the colour tag goes, so a later
        // </color> cannot pair with it.
        open.erase(std::next(it).base(), open.end());
    }
    // What remains is properly nested, which Parse relies on when it pops its stack.
    std::erase_if(tags, [](const Tag& t) { return !t.matched; });
    return tags;
}

void AppendText(std::vector<TextRun>& runs, const TextRunStyle& style, std::u32string_view text) {
    if (text.empty()) return;
    // Text with the style of the last run joins it, so "a<b></b>b" gives one run "ab".
    if (runs.empty() || !(runs.back().style == style)) runs.push_back({{}, style});
    runs.back().text.append(text);
}

}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view value) {
    std::string v;
    for (char c : value) v.push_back((c >= 'A' && c <= 'Z') ? char(c + 32) : c);
    if (!v.empty() && v[0] == '#') {
        const std::string_view hex = std::string_view(v).substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        // Starts at one, so forms without alpha digits come out opaque.
        glm::vec4 out{1.f};
        const bool shortForm = hex.size() <= 4;
        const size_t channels = shortForm ? hex.size() : hex.size() / 2;
        for (size_t ch = 0; ch < channels; ++ch) {
            // Multiplying by 17 doubles a digit, as 8 becomes 0x88 = 136; #f80 therefore gives
            // 255, 136, 0.
            const int value8 =
                shortForm ? HexDigit(hex[ch]) * 17 : HexDigit(hex[2 * ch]) * 16 + HexDigit(hex[2 * ch + 1]);
            out[int(ch)] = float(value8) / 255.f;
        }
        return out;
    }
    struct Named {
        const char* name;
        glm::vec4 color;
    };
    // Here "green" is half intensity; full green is "lime".
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"lime", {0, 1, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"navy", {0, 0, 0.5f, 1}},
        {"olive", {0.5f, 0.5f, 0, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
    };
    for (const Named& n : kNames)
        if (v == n.name) return n.color;
    return std::nullopt;
}

std::vector<TextRun> Parse(std::string_view text, const TextRunStyle& base) {
    const std::u32string decoded = Utf8::Decode(text);
    const std::vector<Tag> tags = FindTags(decoded);
    std::vector<TextRun> runs;
    // The base style stays at the bottom: pops come only from matched closing tags, so back() is
    // valid throughout.
    std::vector<TextRunStyle> stack{base};
    size_t pos = 0;
    for (const Tag& tag : tags) {
        // Text before a tag takes the style in force outside it, so it is added before the push or
        // pop.
        AppendText(runs, stack.back(), std::u32string_view(decoded).substr(pos, tag.begin - pos));
        pos = tag.end;
        if (tag.closing) {
            stack.pop_back();
            continue;
        }
        // Starting from the enclosing style lets nested tags add up, as a colour inside bold stays
        // bold.
        TextRunStyle next = stack.back();
        switch (tag.kind) {
            case TagKind::Bold:
                next.bold = true;
                break;
            case TagKind::Color:
                next.color = tag.color;
                break;
            case TagKind::Size:
                // A percentage refers to the enclosing size, not the base: from 36, 50% gives 18
                // and a second 50% inside it gives 9.
                next.size = tag.relativeSize ? next.size * tag.size / 100.f : tag.size;
                break;
        }
        stack.push_back(next);
    }
    // The rest after the last tag, or the whole text when there are no tags.
    AppendText(runs, stack.back(), std::u32string_view(decoded).substr(pos));
    return runs;
}

std::u32string Strip(std::string_view text) {
    std::u32string out;
    // The default style will do, since styles affect how runs are split but not their characters.
    for (const TextRun& run : Parse(text, {})) out += run.text;
    return out;
}

}  // namespace hm::RichText
