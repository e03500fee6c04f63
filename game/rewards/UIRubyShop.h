#pragma once

#include "game/rewards/OfferPanel.h"

namespace hm {

class Text;

// Gem packs and the subscription.
class UIRubyShop : public OfferPanel {
public:
    Ref<Text> priceSub;
    Ref<Text> price100Gem;
    Ref<Text> price500Gem;
};

}  // namespace hm
