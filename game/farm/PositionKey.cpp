/*
 * Turns a ground position into a text key whose digits are worked out by hand, so that equal
 * coordinates give equal text on every device. Make joins a prefix with two calls of FloatText.
 * FloatText writes the exact value in scientific form, cuts it to kDigits with its own rounding,
 * then lays the digits out in fixed or exponent notation. Nothing is kept between calls.
 */
#include "game/farm/PositionKey.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hm {

namespace {

// Both the digits kept and the first power of ten that needs an exponent: 1234567 stays fixed,
// 10000000 becomes "1E+07".
constexpr int kDigits = 7;

}  // namespace

std::string PositionKey::Make(std::string_view prefix, const glm::vec3& position) {
    std::string key(prefix);
    key += FloatText(position.x);
    key += FloatText(position.z);
    return key;
}

std::string PositionKey::FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.f ? "-Infinity" : "Infinity";
    // Negative zero compares equal to zero, so both give the same key.
    if (value == 0.f) return "0";

    // Every digit of the float's exact value (a float needs fewer than 120), so that rounding
    // sees a true half and never a half made by an earlier rounding. to_chars ignores the locale.
    char exact[160];
    // The precision of 120 always writes 120 fraction digits, zeros included, so the fixed indexes
    // used below exist even for 1.0.
    const auto written = std::to_chars(exact, exact + sizeof exact, std::fabs(double(value)),
                                       std::chars_format::scientific, 120);
    const std::string_view text(exact, size_t(written.ptr - exact));
    const size_t e = text.find('e');
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

    // text is "d.ddd…e±x": digit 0, then the fraction from index 2.
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, kDigits - 1));
    // The eighth digit alone decides: 12345678 keeps 1234567, sees 8 and becomes 1234568.
    if (text[2 + kDigits - 1] >= '5') {
        int i = kDigits - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i) digits[size_t(i)] = '0';
        if (i >= 0) {
            ++digits[size_t(i)];
        } else {
            // All seven digits were nines and are now zeros. The float nearest 0.01 is
            // 0.00999999977…, so its digits become 1000000 and the exponent goes from -3 to -2,
            // giving "0.01".
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0.f ? "-" : "";
    if (exponent > -5 && exponent < kDigits) {
        if (exponent >= 0) {
            const size_t whole = size_t(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                // 1200 has digits "12" and exponent 3, so two zeros fill up the four whole places.
                out.append(whole - digits.size(), '0');
            } else {
                out.append(digits, 0, whole);
                out += '.';
                out.append(digits, whole);
            }
        } else {
            out += "0.";
            // 0.05 has exponent -2, so one zero stands between the point and the 5.
            out.append(size_t(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace hm
