#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace hm {

// The style of one stretch of a label.
struct TextRunStyle {
    bool bold = false;
    glm::vec4 color{1.f};
    float size = 36.f;

    bool operator==(const TextRunStyle&) const = default;
};

struct TextRun {
    std::u32string text;
    TextRunStyle style;
};

// Rich-text markup of labels: <b>…</b>, <color=NAME|#RGB|#RGBA|#RRGGBB|#RRGGBBAA>…</color> and
// <size=N|N%>…</size>, nested. A tag counts only when it is well formed and closed; anything
// else (unknown names, bad values, stray closing tags, tags left open inside a closed pair or
// at the end) stays as plain text, so a broken label still shows every character it was given.
namespace RichText {

std::vector<TextRun> Parse(std::string_view text, const TextRunStyle& base);
// The characters a label shows, with the markup that Parse would apply removed.
std::u32string Strip(std::string_view text);
// A colour by name (case-insensitive: red, green, cyan, ...) or in #hex form.
std::optional<glm::vec4> ParseColor(std::string_view value);

}  // namespace RichText
}  // namespace hm
