/*
 * Builds the reward panels under one canvas and connects the HUD to them. AddRewardsInterface
 * first creates every panel, then looks up HUD objects by path, shares the boost countdown and
 * attaches the click handlers. Without a HUD the panels are still built and returned, but no
 * button is wired. The reward popups, the bundle and the ruby shop get no button here; callers
 * reach them through the returned struct.
 */
#include "game/prefabs/rewards/RewardsInterface.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/UIController.h"
#include "game/farm/SpecialCountdown.h"
#include "game/prefabs/rewards/RewardPopupPrefabs.h"
#include "game/prefabs/rewards/ShopPrefabs.h"
#include "game/prefabs/rewards/WheelPrefab.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/UIBoost.h"
#include "game/rewards/UIBundle.h"
#include "game/rewards/UICoinShop.h"
#include "game/rewards/UICurrencyShop.h"
#include "game/rewards/UIGemShop.h"
#include "game/rewards/UIRewardGem.h"
#include "game/rewards/UIRewardGold.h"
#include "game/rewards/UIRubyShop.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIMain.h"

namespace hm {

namespace {

// Builds with an empty Template, as these panels take no placement values. T must sit on the
// object the builder returns, because children are not searched.
template <class T>
T* BuildPanel(PrefabBuilder build, Transform* canvas) {
    return build(Template(), canvas)->GetComponent<T>();
}

// A missing HUD, path or Button is skipped silently, so renaming a HUD object disconnects its
// button without an error.
void OnClick(Transform* hud, const char* path, std::function<void()> press) {
    Transform* t = hud ? hud->Find(path) : nullptr;
    if (Button* button = t ? t->GetComponent<Button>() : nullptr)
        button->onClick.AddListener(std::move(press));
}

// The panel must not be null and must share its object with a BaseUI. It is read at once, even
// when OnClick later finds no button.
std::function<void()> ShowPopup(Component* panel) {
    const Ref<BaseUI> ui(panel->GetComponent<BaseUI>());
    return [ui] {
        if (BaseUI* b = ui.Get()) b->ShowPopup(true);
    };
}

}  // namespace

RewardsInterface AddRewardsInterface(Transform* canvas, UIMain* hud, UIController* controller) {
    RewardsInterface built;
    // Build order is also stacking order: a panel built later covers the earlier ones.
    built.wheel = BuildPanel<FortuneWheelManager>(&WheelPrefab::Build, canvas);
    built.rewardGold = BuildPanel<UIRewardGold>(&RewardPopupPrefabs::BuildGold, canvas);
    built.rewardGem = BuildPanel<UIRewardGem>(&RewardPopupPrefabs::BuildGem, canvas);
    built.bundle = BuildPanel<UIBundle>(&ShopPrefabs::BuildBundle, canvas);
    built.coinShop = BuildPanel<UICoinShop>(&ShopPrefabs::BuildCoinShop, canvas);
    built.gemShop = BuildPanel<UIGemShop>(&ShopPrefabs::BuildGemShop, canvas);
    built.currencyShop = BuildPanel<UICurrencyShop>(&ShopPrefabs::BuildCurrencyShop, canvas);
    built.rubyShop = BuildPanel<UIRubyShop>(&ShopPrefabs::BuildRubyShop, canvas);
    // Last of the rewards: the gem shop's boost offer opens it over the shop.
    built.boost = BuildPanel<UIBoost>(&RewardPopupPrefabs::BuildBoost, canvas);

    Transform* root = hud ? hud->transform() : nullptr;
    if (Transform* slot = root ? root->Find("FarmLeft/Boost") : nullptr) {
        SpecialCountdown* countdown = slot->GetComponent<SpecialCountdown>();
        built.gemShop->countdown = countdown;
        // Copied once, so the countdown's boost must already be set when this function runs. The
        // shop and the boost popup then share one countdown.
        built.gemShop->booster = countdown->boost;
        built.boost->countdown = countdown;
    }
    OnClick(root, "FarmLeft/BtnSpin", ShowPopup(built.wheel));
    OnClick(root, "FarmRight/BtnShop", ShowPopup(built.gemShop));
    const Ref<UIBoost> boost(built.boost);
    // Goes through UIBoost's own Show rather than opening the BaseUI directly as ShowPopup does.
    OnClick(root, "FarmLeft/Boost/BtnBoost", [boost] {
        if (UIBoost* b = boost.Get()) b->Show();
    });
    const Ref<UIMain> self(hud);
    // Posts an event instead of opening built.coinShop, so this handler needs no pointer to the
    // shop.
    OnClick(root, "Gold/BtnPlus", [self] {
        if (UIMain* h = self.Get()) Observer::EventDispatcherExtension::PostEvent<EventID::OnShowUICoins>(h);
    });
    OnClick(root, "Gem/BtnPlus", ShowPopup(built.currencyShop));
    if (controller) controller->uiGemShop = built.gemShop;
    return built;
}

}  // namespace hm
