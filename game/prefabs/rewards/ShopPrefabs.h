#pragma once

#include "engine/core/Template.h"

namespace hm {

class GameObject;
class SpecialCountdown;
class Transform;

// The offer panels, each a popup hidden at start with its component on the root, and its offers
// as cards named "Offer<i>" (the bouncing order), each with a "BtnBuy". What a press does:
//   UIGemShop       Offer0 the boost: opens the boost's offer ("UIBoost" under the same parent);
//                   Offer1..3 gem packs for money; "BtnMore" opens "UICurrencyShop", "BtnOffers"
//                   "UIRubyShop"
//   UICoinShop      Offer0 10,000 gold for 50 gems, Offer1 30,000 gold for 120 gems (bought at
//                   once), Offer2 the weekly pack for money
//   UIRubyShop      Offer0 the weekly pack, Offer1 100 gems, Offer2 500 gems, all for money
//   UICurrencyShop  Offer0..3 50, 120, 350 and 800 gems for money
//   UIBundle        "Bundle0..2", one shown at a time, each a pack of gold and gems for money
// A press on an offer priced in money shows that purchases are not available in this version
// and changes nothing.
class ShopPrefabs {
public:
    static constexpr const char* kGemShop = "UIGemShop";
    static constexpr const char* kCoinShop = "UICoinShop";
    static constexpr const char* kRubyShop = "UIRubyShop";
    static constexpr const char* kCurrencyShop = "UICurrencyShop";
    static constexpr const char* kBundle = "UIBundle";

    static constexpr double kGold10K = 10000;
    static constexpr double kGems10K = 50;
    static constexpr double kGold30K = 30000;
    static constexpr double kGems30K = 120;

    static GameObject* BuildGemShop(const Template& placement, Transform* parent);
    static GameObject* BuildCoinShop(const Template& placement, Transform* parent);
    static GameObject* BuildRubyShop(const Template& placement, Transform* parent);
    static GameObject* BuildCurrencyShop(const Template& placement, Transform* parent);
    static GameObject* BuildBundle(const Template& placement, Transform* parent);
};

}  // namespace hm
