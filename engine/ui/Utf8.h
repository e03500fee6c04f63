#pragma once

#include <string>
#include <string_view>

namespace hm {

// UTF-8 helpers for labels. Decoding never fails: a malformed byte sequence reads as U+FFFD
// (the replacement character) and decoding resumes at the next byte.
namespace Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[pos] and advances pos past it.
char32_t Next(std::string_view text, size_t& pos);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view text);
// Joins Latin letters and the combining accents after them into precomposed letters where
// Unicode has one (the NFC form of Latin and Vietnamese text), so decomposed input is drawn
// with the font's own accented glyphs. Marks with no composition are left as they are.
std::u32string ComposeAccents(std::u32string_view text);

}  // namespace Utf8
}  // namespace hm
