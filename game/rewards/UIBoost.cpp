/*
 * Opens and closes the boost offer through its BaseUI and, once a rewarded video has paid, starts
 * the boost timer and hides the offer.
 */
#include "game/rewards/UIBoost.h"

#include "game/farm/SpecialCountdown.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

void UIBoost::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void UIBoost::Show() {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

void UIBoost::Hide() {
    if (BaseUI* ui = popup.Get()) ui->HidePopup(true);
}

void UIBoost::ButtonAds() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads) return;
    // The reward can arrive after this call has returned, so the callback holds a Ref and does
    // nothing if the panel is gone by then.
    const Ref<UIBoost> self(this);
    ads->ShowRewardedAd([self] {
        UIBoost* offer = self.Get();
        if (!offer) return;
        SpecialCountdown* boost =
            offer->countdown ? offer->countdown.Get() : SpecialCountdown::instance.Get();
        if (boost) boost->CreateTimer();
        offer->Hide();
    });
}

}  // namespace hm
