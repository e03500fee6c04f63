#pragma once

#include "game/core/ListenerSet.h"
#include "game/rewards/OfferPanel.h"

namespace hm {

class Text;

// Packs of gold. Opens on OnShowUICoins or from the HUD's gold counter.
class UICoinShop : public OfferPanel {
public:
    Ref<Text> price10K;
    Ref<Text> price30K;
    Ref<Text> subPrice;

    void OnGoldShop();

    void OnEnable() override;
    void OnDisable() override;

protected:
    std::string_view OpenedEvent() const override { return "CoinShopOpened"; }

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
