#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hm::backend {

// The three balances an account mirrors: the game's gold, its gems (rubies) and the player's level.
enum class Currency { CN, RB, LV };

inline constexpr std::array<Currency, 3> kCurrencies = {Currency::CN, Currency::RB, Currency::LV};
// Balances stay within a signed 32-bit integer, which is what the game reads them into.
inline constexpr std::int64_t kMaxBalance = 2147483647;

constexpr std::string_view CurrencyCode(Currency c) {
    switch (c) {
        case Currency::CN:
            return "CN";
        case Currency::RB:
            return "RB";
        case Currency::LV:
            return "LV";
    }
    return "";
}

inline std::optional<Currency> ParseCurrency(std::string_view code) {
    for (Currency c : kCurrencies)
        if (CurrencyCode(c) == code) return c;
    return std::nullopt;
}

}  // namespace hm::backend
