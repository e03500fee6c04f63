#pragma once

namespace hm {

// What a press on a shop offer does. The desktop build has no store for real money, so an offer
// priced in money only says so and changes nothing; an offer priced in gems is bought at once.
namespace ShopOffer {

// The notice that purchases are not available in this version.
void MoneyOffer();
// Pays gems for gold; false (and the gems-short notice) when the gems do not reach.
bool BuyGoldWithGems(double gold, double gems);

}  // namespace ShopOffer
}  // namespace hm
