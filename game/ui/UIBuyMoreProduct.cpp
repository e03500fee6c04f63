/*
 * Prices a missing product in gems, shows the offer, and hands the goods over once they are paid
 * for or the advertisement's reward arrives. OnBuyMoreProduct stores the request and its price,
 * which the two button handlers read later. Both ways of paying end in Deliver, which fills
 * storage and then resumes the blocked action.
 */
#include "game/ui/UIBuyMoreProduct.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

// Truncates twice: exp 25.9 with quantity 4 and count 3 gives 25, then 6 each, so 18 gems. Exp 3
// with quantity 4 gives 0 each, raised to 1. Working in double keeps a large product from
// overflowing before the cap, and a non-finite exp counts as 0.
int UIBuyMoreProduct::GemPrice(float exp, int quantity, int count) {
    const double whole = std::isfinite(exp) ? std::trunc(double(exp)) : 0.0;
    const double each = quantity > 0 ? std::trunc(whole / quantity) : 0.0;
    const double price = each * double(count);
    if (!(price >= 1.0)) return 1;
    return price > kMaxGem ? kMaxGem : int(price);
}

void UIBuyMoreProduct::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
    if (Button* gem = btnGem.Get()) gem->onClick.AddListener(WhileAlive<&UIBuyMoreProduct::ButtonGem>(this));
    if (Button* ads = btnAds.Get()) ads->onClick.AddListener(WhileAlive<&UIBuyMoreProduct::ButtonAds>(this));
}

void UIBuyMoreProduct::OnEnable() {
    listeners_.Add<EventID::OnBuyMoreProduct, &UIBuyMoreProduct::OnBuyMoreProduct>(this);
}

void UIBuyMoreProduct::OnDisable() {
    listeners_.Clear();
}

void UIBuyMoreProduct::OnBuyMoreProduct(const MessageBuyMoreProduct& message) {
    messageBuyMore = message;
    const DataManager* data = DataManager::instance.Get();
    const std::vector<ItemProduct>* rows = data ? &data->dataProduct.listProduct : nullptr;
    // The product id is the row index. Negative ids are ruled out before the cast, which would
    // turn them into huge sizes.
    if (!rows || message.idProduct < 0 || size_t(message.idProduct) >= rows->size()) {
        Log::Warn("buy-more: product ", message.idProduct,
                  " is not a row of the product table; nothing is offered");
        return;
    }
    const ItemProduct& row = (*rows)[size_t(message.idProduct)];
    // Kept in the field so that ButtonGem charges the same price the panel shows.
    gemNeed = GemPrice(row.exp, row.Quantity, message.count);
    if (Text* t = txtCountGem.Get()) t->text = std::to_string(gemNeed);
    if (Text* t = txtCountProduct.Get()) t->text = "+" + std::to_string(message.count);
    // An icon that cannot be resolved clears the picture, so the previous product's does not
    // remain.
    if (Image* i = icon.Get()) i->sprite = IconSprite(row.icon).value_or(Sprite());
    if (BaseUI* p = popup.Get()) p->ShowPopup(true);
}

// Taken by value: the resumed action may post a new request, which replaces the one kept here.
void UIBuyMoreProduct::Deliver(MessageBuyMoreProduct message) {
    // Storage is filled first, so the resumed action finds the goods there.
    PlayerPrefSave::ChangeTotalProduct(message.idProduct, message.count);
    if (message.actionBuyComplete) message.actionBuyComplete();
}

void UIBuyMoreProduct::ButtonGem() {
    if (PlayerPrefSave::Gem() >= gemNeed && UIController::instance) {
        UIController::instance->ChangeGem(-gemNeed, true);
        Deliver(messageBuyMore);
    } else {
        NotiManager* noti = NotiManager::instance.Get();
        LanguageManager* language = LanguageManager::instance.Get();
        if (noti && language) noti->ShowNoti(language->GetValueLanguage(kTextGemsShort));
    }
    if (BaseUI* p = popup.Get()) p->HidePopup(true);
}

// The popup closes without waiting for the reward; the callback reaches the panel through its own
// Ref.
void UIBuyMoreProduct::ButtonAds() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        // The reward acts on the request that is current when it arrives.
        ads->ShowRewardedAd([self = Ref<UIBuyMoreProduct>(this)] {
            if (UIBuyMoreProduct* p = self.Get()) Deliver(p->messageBuyMore);
        });
    }
    if (BaseUI* p = popup.Get()) p->HidePopup(true);
}

}  // namespace hm
