/*
 * Offers gems for a rewarded video. The OnRewardGem event stores the point the gems fly from and
 * shows the popup; opening starts the button's pulse and writes the amount; the paid video adds
 * the gems, spawns the effects and hides the popup.
 */
#include "game/rewards/UIRewardGem.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/UIController.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/AttentionBounce.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

void UIRewardGem::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void UIRewardGem::OnEnable() {
    listeners_.Add<EventID::OnRewardGem, &UIRewardGem::OnRewardGem>(this);
}

void UIRewardGem::OnDisable() {
    listeners_.Clear();
}

void UIRewardGem::OnRewardGem(Transform* target) {
    targetFx = target;
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

void UIRewardGem::OnOpenPopup() {
    disposable.Dispose();
    disposable = Timer::Interval(AttentionBounce::kPeriod, this, [this] {
        if (Transform* button = btnAds.Get()) AttentionBounce::Play(button);
    });
    if (Text* t = txtGem.Get()) t->text = std::to_string(gem);
}

void UIRewardGem::OnClosePopup() {
    disposable.Dispose();
}

void UIRewardGem::ButtonAds() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads) return;
    const Ref<UIRewardGem> self(this);
    ads->ShowRewardedAd([self] {
        UIRewardGem* panel = self.Get();
        if (!panel) return;
        // The balance grows once by the whole amount. The loop below only spawns effects, one per
        // gem, so gem = 20 makes 20 calls and a missing EffectManager costs no gems.
        if (UIController* ui = UIController::instance.Get()) ui->ChangeGem(panel->gem, true);
        if (EffectManager* effects = EffectManager::instance.Get())
            for (int i = 0; i < panel->gem; ++i) effects->SpawnFxGem(panel->targetFx.Get());
        if (BaseUI* ui = panel->popup.Get()) ui->HidePopup(true);
    });
}

}  // namespace hm
