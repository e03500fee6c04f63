#pragma once

#include <string>

namespace hm::DecoHouse::DecoText {

// The number as the shortest decimal that reads back as the same float, with a point whatever
// the locale: 0.025, 6.5, 159.
std::string Decimal(float value);
// The amount rounded to three decimals, ties to the even last digit, written as Decimal does.
std::string ThreeDecimals(float value);

}  // namespace hm::DecoHouse::DecoText
