#pragma once

namespace hm {

class FortuneWheelManager;
class Transform;
class UIBoost;
class UIBundle;
class UICoinShop;
class UIController;
class UICurrencyShop;
class UIGemShop;
class UIMain;
class UIRewardGem;
class UIRewardGold;
class UIRubyShop;

// What AddRewardsInterface built.
struct RewardsInterface {
    FortuneWheelManager* wheel = nullptr;
    UIRewardGold* rewardGold = nullptr;
    UIRewardGem* rewardGem = nullptr;
    UIBoost* boost = nullptr;
    UIGemShop* gemShop = nullptr;
    UICoinShop* coinShop = nullptr;
    UIRubyShop* rubyShop = nullptr;
    UICurrencyShop* currencyShop = nullptr;
    UIBundle* bundle = nullptr;
};

// Builds the fortune wheel, the reward popups and the shops under the boot scene's canvas (call
// it after the HUD and before the level-up popup, so they cover the HUD and the level-up popup
// covers them) and wires the HUD's buttons to them: the wheel button opens the wheel, the shop
// button the gem shop, the boost button the boost's offer, the gold counter's plus the coin shop
// (through OnShowUICoins) and the gem counter's plus the gem packs. The gem shop and the boost's
// offer share the HUD's boost countdown; the interface controller gets the gem shop.
RewardsInterface AddRewardsInterface(Transform* canvas, UIMain* hud, UIController* controller = nullptr);

}  // namespace hm
