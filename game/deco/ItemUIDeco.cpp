/*
 * Fills one list entry from an item's data and its saved ownership, and carries out buying and
 * choosing. Init sets up the whole entry and runs again after a purchase. Both ways of paying end
 * in Obtain, which saves ownership, makes the item the room's current one and starts its income.
 * The entry takes its button states from the saved data, so each step saves before it refreshes
 * the entry or posts OnChangeDeco.
 */
#include "game/deco/ItemUIDeco.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/deco/DecoText.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/presentation/SoundId.h"
#include "game/services/AdManager.h"

namespace hm::DecoHouse {

using Observer::EventDispatcherExtension;

namespace {

constexpr int kTextGemsShort = 52;

void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) t->text = std::move(text);
}

void Play(int sound) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(sound);
}

}  // namespace

void ItemUIDeco::OnEnable() {
    listeners_.Add<EventID::OnChangeDeco, &ItemUIDeco::OnChangeDeco>(this);
}

void ItemUIDeco::OnDisable() {
    listeners_.Clear();
}

void ItemUIDeco::Init(int _id, int _number, const ItemDeco& _item) {
    idDeco = _id;
    number = _number;
    itemDeco = _item;
    // An unknown icon gives an empty sprite, so a reused entry does not keep the picture of the
    // item it showed before.
    if (Image* image = icon.Get()) image->sprite = IconSprite(itemDeco.icon).value_or(Sprite());

    if (itemDeco.typeUnlock == TypeUnlockDecoRoom::Ads) ShowAdsCount();
    if (itemDeco.typeUnlock == TypeUnlockDecoRoom::Gem)
        SetText(txtPrice, CurrencyManager::Convert(itemDeco.price));
    SetText(txtUnlock, std::to_string(itemDeco.levelUnlock));
    SetText(txtIncome, "+" + DecoText::Decimal(itemDeco.idleGem));

    // The item opens on reaching its level: with levelUnlock 5 it is locked at level 4 and open at
    // level 5.
    const bool locked = PlayerPrefSave::LevelCurrent() < itemDeco.levelUnlock;
    Show(objLock, locked);
    Show(objUnlock, !locked);

    if (PlayerPrefSave::CheckOwnDeco(idDeco, number)) {
        Show(btnBuy, false);
        Show(btnBuybyAds, false);
        const bool using_ = PlayerPrefSave::GetDecoCurrent(idDeco) == number;
        Show(btnUsing, using_);
        Show(btnSelect, !using_);
    } else {
        if (itemDeco.typeUnlock == TypeUnlockDecoRoom::Ads) {
            Show(btnBuybyAds, true);
            Show(btnBuy, false);
        } else if (itemDeco.typeUnlock == TypeUnlockDecoRoom::Gem) {
            Show(btnBuy, true);
            Show(btnBuybyAds, false);
        }
        Show(btnSelect, false);
        Show(btnUsing, false);
    }
    if (Text* income = txtIncome.Get())
        if (GameObject* parent = income->gameObject()->parentObject()) parent->SetActive(true);
}

// For an advertisement item the price is the number of videos needed, so 2 watched at a price of 5
// reads "2/5". The count comes from the save, so this must run after SaveAdsDeco to show the new
// one.
void ItemUIDeco::ShowAdsCount() {
    SetText(txtAds, std::to_string(PlayerPrefSave::GetAdsDeco(idDeco, number)) + "/" +
                        DecoText::Decimal(itemDeco.price));
}

void ItemUIDeco::btnBuyItem() {
    if (itemDeco.typeUnlock == TypeUnlockDecoRoom::Ads) {
        AdManager* ads = AdManager::Instance.Get();
        if (!ads) return;
        // The list may show other items by the time the video ends (or be gone): the reward
        // counts for the item that asked, and the entry follows only if it still shows it.
        ads->ShowRewardedAd([self = Ref<ItemUIDeco>(this), id = idDeco, n = number, item = itemDeco] {
            // Saved before the count is read below, so the video just watched is part of the
            // comparison. At a price of 3, a count of 2 leaves the item unowned and a count of 3
            // obtains it.
            PlayerPrefSave::SaveAdsDeco(id, n);
            ItemUIDeco* entry = self.Get();
            if (entry && (entry->idDeco != id || entry->number != n)) entry = nullptr;
            if (entry) entry->ShowAdsCount();
            if (item.price <= float(PlayerPrefSave::GetAdsDeco(id, n))) Obtain(entry, id, n);
        });
    } else if (itemDeco.typeUnlock == TypeUnlockDecoRoom::Gem) {
        UIController* ui = UIController::instance.Get();
        // Holding exactly the price is enough. Without a UIController nothing can be charged, so
        // nothing is handed out.
        if (ui && PlayerPrefSave::Gem() >= itemDeco.price) {
            ui->ChangeGem(-itemDeco.price, true);
            Obtain(this, idDeco, number);
        } else {
            Play(SoundId::Click);
            NotiManager* noti = NotiManager::instance.Get();
            LanguageManager* language = LanguageManager::instance.Get();
            if (noti && language) noti->ShowNoti(language->GetValueLanguage(kTextGemsShort));
        }
    }
}

// UnlockDeco must come first, because Init asks the save whether the item is owned and only then
// hides the buy buttons. Without an entry the choice is saved and announced here instead, so the
// room still changes its model although the list has moved on.
void ItemUIDeco::Obtain(ItemUIDeco* entry, int id, int n) {
    PlayerPrefSave::UnlockDeco(id, n);
    if (entry) {
        entry->Init(id, n, entry->itemDeco);
        entry->SelectItem();
    } else {
        PlayerPrefSave::SetDecoCurrent(id, n);
        EventDispatcherExtension::PostEvent<EventID::OnChangeDeco>(nullptr, id);
    }
    // Income counts from the moment stored here, which UIDecoController::UpdateIdleIncome reads
    // back.
    PlayerPrefSave::SetTimeIdleDeco(id, n);
    Play(SoundId::UnlockPen);
}

void ItemUIDeco::SelectItem() {
    PlayerPrefSave::SetDecoCurrent(idDeco, number);
    // Posted after the save, because the listeners in the room and the list look up the current
    // item themselves.
    EventDispatcherExtension::PostEvent<EventID::OnChangeDeco>(this, idDeco);
    Play(SoundId::Click);
}

void ItemUIDeco::OnChangeDeco(int room) {
    // An entry the player does not own keeps its buy button; only owned ones switch between
    // choosing and in use.
    if (room != idDeco || !PlayerPrefSave::CheckOwnDeco(idDeco, number)) return;
    const bool using_ = number == PlayerPrefSave::GetDecoCurrent(room);
    Show(btnSelect, !using_);
    Show(btnUsing, using_);
}

}  // namespace hm::DecoHouse
