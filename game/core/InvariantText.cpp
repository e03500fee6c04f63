/*
 * Converts doubles to text and back with to_chars and from_chars, which ignore the locale. Parsing
 * works on a local copy so that a decimal comma can become a dot first.
 */
#include "game/core/InvariantText.h"

#include <charconv>
#include <cmath>

namespace hm {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string InvariantText::FormatDouble(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::optional<double> InvariantText::ParseDouble(std::string_view text) {
    text = Trim(text);
    // The length limit keeps the copy below inside buf.
    if (text.empty() || text.size() > 64) return std::nullopt;
    char buf[65];
    size_t commas = 0, dots = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ',') {
            ++commas;
            c = '.';
        } else if (c == '.') {
            ++dots;
        }
        // "12,7" is copied as "12.7", since from_chars accepts just a dot.
        buf[i] = c;
    }
    // Grouped digits ("1.234,5") were never written by the game; refuse to guess at them.
    if (commas + dots > 1) return std::nullopt;
    const char* first = buf;
    const char* last = buf + text.size();
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Trailing text such as "12abc" stops before last and is refused; from_chars also accepts
    // "inf" and "nan", hence the finite check.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace hm
