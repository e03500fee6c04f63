#pragma once

#include <array>

namespace hm::TextRow {

// Rows of the language table that code asks for by number.
inline constexpr int LevelRequirement = 33;  // followed by a blank and the level
inline constexpr int OrderNotComplete = 36;
inline constexpr int SellCovered = 43;  // customer panel's sell button when the stock covers the request
inline constexpr int SalePrice = 44;    // followed by ": " and the amount
inline constexpr int NotEnoughGems = 52;
inline constexpr int FreeSpin = 64;
inline constexpr int SellShort = 83;   // customer panel's sell button when the stock falls short
inline constexpr int NextOrder = 103;  // followed by a blank and the time

inline constexpr std::array<int, 8> UsedByCode = {LevelRequirement, OrderNotComplete, SellCovered, SalePrice,
                                                  NotEnoughGems,    FreeSpin,         SellShort,   NextOrder};

}  // namespace hm::TextRow
