#include "game/rewards/UICoinShop.h"

#include "game/core/EventDispatcherExtension.h"
#include "game/ui/BaseUI.h"

namespace hm {

using Observer::EventDispatcherExtension;

void UICoinShop::OnEnable() {
    EventDispatcherExtension::RegisterListener<EventID::OnShowUICoins, &UICoinShop::OnGoldShop>(this);
}

void UICoinShop::OnDisable() {
    EventDispatcherExtension::RemoveListener<EventID::OnShowUICoins, &UICoinShop::OnGoldShop>(this);
}

void UICoinShop::OnGoldShop() {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

}  // namespace hm
