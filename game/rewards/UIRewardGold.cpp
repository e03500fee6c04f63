/*
 * Offers a random sum of gold for a rewarded video. OnRewardGold shows the popup, opening draws
 * the sum into gold and starts the button's pulse, and the paid video adds that same field to the
 * balance, so opening must come before paying.
 */
#include "game/rewards/UIRewardGold.h"

#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/UIController.h"
#include "game/presentation/EffectManager.h"
#include "game/rewards/AttentionBounce.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

void UIRewardGold::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void UIRewardGold::OnEnable() {
    listeners_.Add<EventID::OnRewardGold, &UIRewardGold::OnRewardGold>(this);
}

void UIRewardGold::OnDisable() {
    listeners_.Clear();
}

void UIRewardGold::OnRewardGold(Transform* /*chest*/) {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

void UIRewardGold::OnOpenPopup() {
    disposable.Dispose();
    disposable = Timer::Interval(AttentionBounce::kPeriod, this, [this] {
        if (Transform* button = btnAds.Get()) AttentionBounce::Play(button);
    });
    // Both ends are included, so the draw has 499 - 300 + 1 = 200 equally likely values, each
    // exact as a float.
    gold = float(std::uniform_int_distribution<int>(kMinGold, kMaxGold)(random_));
    if (Text* t = txtGold.Get()) t->text = CurrencyManager::Convert(gold);
}

void UIRewardGold::OnClosePopup() {
    disposable.Dispose();
}

void UIRewardGold::ButtonAds() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads) return;
    const Ref<UIRewardGold> self(this);
    ads->ShowRewardedAd([self] {
        UIRewardGold* panel = self.Get();
        if (!panel) return;
        // The sum is read when the reward arrives, not at the press; a new opening in between
        // would have drawn another.
        if (UIController* ui = UIController::instance.Get()) ui->ChangeGold(panel->gold, true);
        if (BaseUI* ui = panel->popup.Get()) ui->HidePopup(true);
        if (EffectManager* effects = EffectManager::instance.Get())
            effects->SpawnIncomeTextUI(EffectManager::kTypeGold, panel->gold);
    });
}

}  // namespace hm
