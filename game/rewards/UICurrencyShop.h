#pragma once

#include "engine/core/GameObject.h"
#include "game/rewards/OfferPanel.h"

namespace hm {

class Text;

// Four gem packs by size.
class UICurrencyShop : public OfferPanel {
public:
    Ref<GameObject> panelWait;
    Ref<Text> txtPrice50;
    Ref<Text> txtPrice120;
    Ref<Text> txtPrice350;
    Ref<Text> txtPrice800;
};

}  // namespace hm
