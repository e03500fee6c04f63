/*
 * Subscribes to OnShowUICoins while enabled and answers it by showing the popup that OfferPanel
 * holds.
 */
#include "game/rewards/UICoinShop.h"

#include "game/ui/BaseUI.h"

namespace hm {

void UICoinShop::OnEnable() {
    listeners_.Add<EventID::OnShowUICoins, &UICoinShop::OnGoldShop>(this);
}

void UICoinShop::OnDisable() {
    listeners_.Clear();
}

void UICoinShop::OnGoldShop() {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

}  // namespace hm
