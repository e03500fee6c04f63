#pragma once

#include <array>
#include <string>
#include <string_view>

namespace hm {

// Short texts for money and durations, elapsed time since a saved moment, and the step size of an
// animated payment.
class CurrencyManager {
public:
    // Suffix i stands for 1000^(i+1): K, M, B, T, then aa … az.
    static const std::array<std::string, 30>& format();

    // 999 → "999", 1500 → "1,5K", 123456 → "123K", 999600 → "1000K".
    static std::string Convert(double input);
    // 90000 → "1d 1h", 3660 → "1h 1m", 45 → "45s", 125 → "2m 5s"; a zero second unit leaves a blank.
    static std::string ConvertTime(int second);
    // 59 → "00:59", 3600 → "01:00:00", 90061 → "01:01:01:01".
    static std::string ConvertTime2(int second);
    // Whole seconds from a saved local moment (InvariantText's form) to now: 0 for an empty text,
    // 0 and a log line for an unreadable one, negative when the moment lies ahead (clock set back).
    static int Offline(std::string_view dateTime);
    // The step of a payment of _moneyReduce out of _totalMoney: 1, 5, 50, 500 or 5000.
    static float ReduceMoney(double _moneyReduce, double _totalMoney);
};

}  // namespace hm
