/*
 * Shows the break prompt and lets a rewarded advertisement reset the service's interval and close
 * it.
 */
#include "game/ui/UINeedBreak.h"

#include "game/ui/BaseUI.h"

namespace hm {

void UINeedBreak::Awake() {
    popup = GetComponent<BaseUI>();
}

void UINeedBreak::Show() {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

void UINeedBreak::WatchAds() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads) return;
    // The callback may run after the prompt or service is gone, so it looks both up again.
    ads->ShowRewardedAd([self = Ref<UINeedBreak>(this)] {
        if (AdManager* service = AdManager::Instance.Get()) service->interval = 0.f;
        if (UINeedBreak* prompt = self.Get()) prompt->HidePopup();
    });
}

void UINeedBreak::HidePopup() {
    if (BaseUI* ui = popup.Get()) ui->HidePopup(true);
}

}  // namespace hm
