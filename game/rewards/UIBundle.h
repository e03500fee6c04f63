#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "game/core/ListenerSet.h"
#include "game/rewards/OfferPanel.h"

namespace hm {

class Text;

// One of three bundle offers, opened by a colour-cycling chest with its colour index.
class UIBundle : public OfferPanel {
public:
    Ref<Text> firstBundlePrice;
    Ref<Text> secondBundlePrice;
    Ref<Text> thirdBundlePrice;
    std::array<Ref<GameObject>, 3> bundles;

    // Shows exactly that bundle offer; an index outside 0 to 2 is reported and shows none.
    void EnableBundle(int bundle);
    void OnBundle(int bundle);

    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
