#pragma once

namespace hm::RewardTexts {

// Rows of the language table that the wheel, the popups and the shops show.
inline constexpr int kGemsShort = 52;
inline constexpr int kFreeSpin = 64;
inline constexpr int kNoPurchases = 167;
inline constexpr int kDouble = 168;     // "x2"
inline constexpr int kDoubleExp = 169;  // "x2 EXP", the boost button's caption
inline constexpr int kEveryDay = 170;   // a weekly pack's caption

}  // namespace hm::RewardTexts
