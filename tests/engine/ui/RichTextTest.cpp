#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace hm {
namespace {

std::string Shown(const std::vector<TextRun>& runs) {
    std::u32string all;
    for (const TextRun& r : runs) all += r.text;
    return Utf8::Encode(all);
}

TEST(Utf8, DecodesValidTextAndReplacesBrokenBytes) {
    EXPECT_EQ(Utf8::Decode("Ti\xE1\xBA\xBFng"), U"Tiếng");
    EXPECT_EQ(Utf8::Decode("\xF0\x9F\x8C\xBE"), U"🌾");
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                                      // never a lead byte
        {"\xE1\xBA", U"\uFFFD\uFFFD"},                      // cut short at the end
        {"\xC3(", U"\uFFFD("},                              // continuation missing
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate half
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded) << c.bytes.size();
    EXPECT_EQ(Utf8::Encode(U"Thu hoạch 🪙"),
              "Thu ho\xE1\xBA\xA1"
              "ch \xF0\x9F\xAA\x99");
}

// Decomposed Vietnamese (a letter followed by its combining accents, in either order of the
// two marks) becomes the precomposed letters the font draws.
TEST(Utf8, ComposesLatinAndVietnameseAccents) {
    EXPECT_EQ(Utf8::ComposeAccents(U"Tie\u0302\u0301ng Vie\u0323\u0302t"), U"Tiếng Việt");
    EXPECT_EQ(Utf8::ComposeAccents(U"Vie\u0302\u0323t"), U"Việt");
    EXPECT_EQ(Utf8::ComposeAccents(U"Thu hoa\u0323ch u\u031B\u0300"), U"Thu hoạch ừ");
    EXPECT_EQ(Utf8::ComposeAccents(U"c\u0327a\u0300 N\u0303"), U"çà Ñ");
    // Marks with nothing to join stay: at the start, after a digit, or with no composition.
    EXPECT_EQ(Utf8::ComposeAccents(U"\u0301a 1\u0301 q\u0302"), U"\u0301a 1\u0301 q\u0302");
}

TEST(RichText, AppliesNestedTags) {
    TextRunStyle base;
    base.size = 40.f;
    const auto runs =
        RichText::Parse("a<b>b<color=#FF0000>c<size=20>d</size></color></b><size=150%>e</size>", base);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(Shown(runs), "abcde");
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[2].style.color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_FLOAT_EQ(runs[3].style.size, 20.f);
    EXPECT_EQ(runs[3].style.color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(runs[4].style.size, 60.f);
    EXPECT_FALSE(runs[4].style.bold);
}

TEST(RichText, ParsesColourNamesAndHexForms) {
    EXPECT_EQ(RichText::ParseColor("Green"), glm::vec4(0, 0.5f, 0, 1));
    EXPECT_EQ(RichText::ParseColor("cyan"), glm::vec4(0, 1, 1, 1));
    EXPECT_EQ(RichText::ParseColor("#fff"), glm::vec4(1));
    EXPECT_EQ(RichText::ParseColor("#00FF0080")->a, 128.f / 255.f);
    EXPECT_EQ(RichText::ParseColor("#0f08")->a, 136.f / 255.f);
    for (const char* bad : {"", "#", "#12", "#12345", "#GG0000", "bluish", "#1234567"})
        EXPECT_FALSE(RichText::ParseColor(bad).has_value()) << bad;
}

// Malformed markup shows as the characters it was made of.
TEST(RichText, BadOrUnclosedTagsStayPlainText) {
    struct Case {
        const char* input;
        const char* shown;
    };
    const Case cases[] = {
        {"<b>bold", "<b>bold"},
        {"plain</b>", "plain</b>"},
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<color=red>x", "<color=red>x"},
        {"<size=-4>x</size>", "<size=-4>x</size>"},
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"<b=1>x</b>", "<b=1>x</b>"},
        {"<i>x</i>", "<i>x</i>"},
        {"<b><color=red>x</b></color>", "<color=red>x</color>"},
        {"<size=34>a <b>b</color> c</size>", "a <b>b</color> c"},
        {"a < b > c", "a < b > c"},
        {"<", "<"},
        {"<<b>>x</b>", "<>x"},
        {"<color=#FF0000>rich</color> <3", "rich <3"},
        {"<color=Green>(Playfab) Succesfull Login!</color>", "(Playfab) Succesfull Login!"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::Encode(RichText::Strip(c.input)), c.shown) << c.input;
}

// A tag left open inside a closed pair is text; the pair around it still applies.
TEST(RichText, UnclosedInnerTagDoesNotBlockTheOuterPair) {
    const auto runs = RichText::Parse("<size=20>a <b>b</size>!", {});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(Utf8::Encode(runs[0].text), "a <b>b");
    EXPECT_FLOAT_EQ(runs[0].style.size, 20.f);
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_EQ(Utf8::Encode(runs[1].text), "!");
    EXPECT_FLOAT_EQ(runs[1].style.size, TextRunStyle{}.size);
}

// Random bytes and tag fragments never crash the parser, and without any markup characters the
// text comes back whole.
TEST(RichText, SurvivesRandomInput) {
    std::mt19937 rng(7);
    const std::string pieces[] = {"<b>", "</b>",      "<color=red>", "</color>", "<size=3", "=",
                                  ">",   "<",         "/",           "\xE1\xBA", "\xFF",    "ế",
                                  "x",   "<size=12>", "</size>",     "#",        "\"",      "<color='#fff'>"};
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        const int n = int(rng() % 24);
        for (int k = 0; k < n; ++k) {
            if (rng() % 5 == 0)
                s.push_back(char(rng() % 256));
            else
                s += pieces[rng() % std::size(pieces)];
        }
        const auto runs = RichText::Parse(s, {});
        size_t shown = 0;
        for (const TextRun& r : runs) shown += r.text.size();
        EXPECT_LE(shown, Utf8::Decode(s).size());
    }
    EXPECT_EQ(Utf8::Encode(RichText::Strip("Tiếng Việt")), "Tiếng Việt");
}

}  // namespace
}  // namespace hm
