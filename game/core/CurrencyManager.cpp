/*
 * Turns amounts and durations into short display texts, measures the seconds since a saved moment,
 * and picks the step of a payment. The functions keep no state between calls apart from the suffix
 * table, which is built once on first use. Convert picks its unit by dividing by growing powers of
 * 1000, while the two time functions split the seconds into days, hours, minutes and seconds.
 */
#include "game/core/CurrencyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "game/core/InvariantText.h"

namespace hm {

namespace {

// Two-digit field as "{0:D2}" writes it: zero-padded, the sign in front.
std::string D2(int v) {
    // Widening before taking the absolute value matters for the lowest int, whose positive
    // counterpart does not fit an int.
    const long long a = std::llabs(static_cast<long long>(v));
    std::string s = a < 10 ? "0" + std::to_string(a) : std::to_string(a);
    return v < 0 ? "-" + s : s;
}

std::string WithCommas(std::string s) {
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

}  // namespace

const std::array<std::string, 30>& CurrencyManager::format() {
    static const std::array<std::string, 30> suffixes = [] {
        std::array<std::string, 30> s{"K", "M", "B", "T"};
        for (int i = 0; i < 26; ++i) s[size_t(4 + i)] = std::string("a") + char('a' + i);
        return s;
    }();
    return suffixes;
}

std::string CurrencyManager::Convert(double input) {
    // NaN fails every comparison below and would otherwise run through all the suffixes.
    if (std::isnan(input)) return "0";
    if (input < 1000) {
        const double whole = std::trunc(input);
        // Truncating -0.5 gives negative zero, which also equals 0 and so is written without a
        // sign.
        return whole == 0 ? "0" : InvariantText::FormatDouble(whole);
    }
    const auto& suffix = format();
    for (int i = 0; i < 30; ++i) {
        // Stops at the first unit that leaves less than 1000: 1500000 gives 1500 for K, then 1.5
        // for M, hence "1,5M".
        const double a = input / std::pow(1000.0, i + 1);
        if (a < 1000) {
            // nearbyint rounds half to even in the default rounding mode: 1.05K → 10.5 → 10 → "1K".
            const double rounded = a < 100 ? std::nearbyint(a * 10) / 10 : std::nearbyint(a);
            return WithCommas(InvariantText::FormatDouble(rounded) + suffix[size_t(i)]);
        }
    }
    const std::string text = WithCommas(InvariantText::FormatDouble(input / std::pow(1000.0, 30)));
    Log::Debug("offline: ", text);
    return text;
}

std::string CurrencyManager::ConvertTime(int second) {
    const int d = second / 86400;
    const int h = (second % 86400) / 3600;
    const int m = (second % 3600) / 60;
    const int s = second % 60;
    if (second >= 86400) return std::to_string(d) + "d " + (h > 0 ? std::to_string(h) + "h" : "");
    // Only the two largest units are written and the rest is cut off: 7325 is 2 h 2 min 5 s and
    // gives "2h 2m".
    if (second % 86400 >= 3600) return std::to_string(h) + "h " + (m > 0 ? std::to_string(m) + "m" : "");
    if (second % 3600 < 60) return std::to_string(s) + "s";
    return std::to_string(m) + "m " + (s > 0 ? std::to_string(s) + "s" : "");
}

std::string CurrencyManager::ConvertTime2(int second) {
    const int d = second / 86400;
    const int h = (second % 86400) / 3600;
    const int m = (second % 3600) / 60;
    const int s = second % 60;
    if (second < 86400) {
        if (second % 86400 < 3600) return D2(m) + ":" + D2(s);
        return D2(h) + ":" + D2(m) + ":" + D2(s);
    }
    return D2(d) + ":" + D2(h) + ":" + D2(m) + ":" + D2(s);
}

int CurrencyManager::Offline(std::string_view dateTime) {
    if (dateTime.empty()) return 0;
    std::string error;
    const auto saved = WallClock::Parse(dateTime, &error);
    if (!saved) {
        Log::Warn("time away: ", error, "; counted as none");
        return 0;
    }
    // Both moments are whole seconds, so the difference needs no rounding.
    const int64_t seconds = WallClock::Now() - *saved;
    // The difference is 64 bits wide, so it is limited to the int range before the cast instead of
    // wrapping.
    return int(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()));
}

float CurrencyManager::ReduceMoney(double _moneyReduce, double _totalMoney) {
    double x;
    if (_moneyReduce <= _totalMoney) {
        x = _moneyReduce;
    } else {
        if (_totalMoney <= 0) return 0;
        x = _totalMoney;
    }
    // x is what can really be paid, so a price of 2500 with 80 in hand steps by 5. Up to 10000 a
    // payment takes at most 20 steps.
    if (x <= 10) return 1;
    if (x <= 100) return 5;
    if (x <= 1000) return 50;
    if (x <= 10000) return 500;
    return 5000;
}

}  // namespace hm
