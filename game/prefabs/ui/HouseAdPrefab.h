#pragma once

#include "game/presentation/HouseAdNetwork.h"

namespace hm {

// The house advertisements on a canvas of their own, drawn over everything else (sorting order
// 200), with the HouseAdNetwork on its root "HouseAds". Children: 0 the "Banner" (a strip of
// HouseAdNetwork::kBannerHeight across the bottom: the feature's icon and title on a card), 1 the
// "Card" (a dark backdrop over the whole screen that takes every touch, and the card: the "Ad"
// tag, the countdown, the feature's icon, title and text, and the round "BtnClose").
class HouseAdPrefab {
public:
    static constexpr int kSortingOrder = 200;

    static HouseAdNetwork* Build(HouseAdNetwork::Fill fill);
};

}  // namespace hm
