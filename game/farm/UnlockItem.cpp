/*
 * Runs a plot from locked to bought. Awake loads the saved state and the price left, and OnLevelUp
 * picks what the lock sign shows. A farmer entering the zone starts a ticker; a PayStep that takes
 * gold lowers the price and saves it, and the one that brings it below 1 calls Unlock. The saved
 * state under the object's name decides whether the plot is open. CheckUnlock only mirrors that
 * state onto the collider and the objects, so it has to run after the state changes.
 */
#include "game/farm/UnlockItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldText.h"
#include "game/commerce/CameraOverview.h"
#include "game/commerce/PlayerController.h"
#include "game/core/CurrencyManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageMission.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/FarmerZone.h"
#include "game/farm/TreeGrowUp.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/services/PlayfabManager.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// Gives null for an empty ref and for a sign with too few children: index 2 needs at least three.
// Callers test the result, so a plot without a full sign still works.
GameObject* SignChild(const Ref<GameObject>& sign, int index) {
    GameObject* go = sign.Get();
    if (!go || go->transform()->childCount() <= index) return nullptr;
    return go->transform()->GetChild(index)->gameObject();
}

WorldText* SignText(const Ref<GameObject>& sign, int index) {
    GameObject* child = SignChild(sign, index);
    return child ? child->GetComponent<WorldText>() : nullptr;
}

void SetActive(const Ref<GameObject>& ref, bool active) {
    // An object already in the wanted state is left alone, because CheckUnlock runs again on every
    // level-up.
    if (GameObject* go = ref.Get(); go && go->activeSelf() != active) go->SetActive(active);
}

void PushCoins() {
    if (PlayfabManager* backend = PlayfabManager::Instance.Get()) backend->UpdateCoins();
}

void PlaySound(int id) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(id);
}

}  // namespace

void UnlockItem::Awake() {
    const std::string& name = gameObject()->name;
    // Has to come before CheckUnlock, which reads the saved state, so that a tutorial plot starts
    // out open.
    if (isTut) PlayerPrefSave::UnlockItem(name);
    if (!collider) collider = gameObject()->GetComponent<Collider>();
    CheckUnlock();
    const float full = price;
    price = PlayerPrefSave::GetPrice(name, full);
    // A damaged save must neither make a locked plot cost more than its price nor less than
    // nothing. (The last step of a bought plot may have taken it below 0.)
    if (!IsUnlocked() && !(price >= 0.f && price <= full)) {
        // With a full price of 500, a saved -3 becomes 0 and a saved 900 becomes 500. NaN fails
        // both comparisons above and is not below 0, so it also becomes 500.
        const float kept = price < 0.f ? 0.f : full;
        Log::Warn("saved price", name, " is ", price, ", outside 0..", full, " (the plot's price); taken as ",
                  kept);
        price = kept;
        PlayerPrefSave::SavePrice(name, price);
    }
    // Comes after the price is settled, since it may write that price on the sign.
    OnLevelUp();
}

void UnlockItem::OnEnable() {
    listeners_.Add<EventID::OnLevelUp, &UnlockItem::OnLevelUp>(this);
    listeners_.Add<EventID::ViewCameraFollowName, &UnlockItem::ViewCameraFollowName>(this);
}

void UnlockItem::ViewCameraFollowName(const std::string& obj) {
    CameraOverview::ViewTargetTutorialIfNamed(obj, transform());
}

void UnlockItem::OnDisable() {
    listeners_.Clear();
}

bool UnlockItem::IsUnlocked() const {
    // Two plots with the same object name would share one saved state and one saved price.
    return PlayerPrefSave::CheckUnlockItem(gameObject()->name);
}

void UnlockItem::CheckUnlock() {
    const bool unlocked = IsUnlocked();
    if (Collider* zone = collider.Get()) zone->SetEnabled(!unlocked);
    SetActive(objLock, !unlocked);
    SetActive(objUnlock, unlocked);
    for (const Ref<GameObject>& go : listUnlockFollow) SetActive(go, unlocked);
    for (const Ref<GameObject>& go : listLockFollow) SetActive(go, !unlocked);
}

void UnlockItem::OnLevelUp() {
    GameObject* priceDisplay = SignChild(objLock, 1);
    GameObject* message = SignChild(objLock, 2);
    if (PlayerPrefSave::LevelCurrent() < levelUnlock) {
        if (priceDisplay) priceDisplay->SetActive(false);
        if (message) message->SetActive(true);
        if (WorldText* text = SignText(objLock, 2)) {
            LanguageManager* language = LanguageManager::instance.Get();
            text->font = language ? language->GetFontOutLine().font : nullptr;
            // Without a language manager only the number is shown, after a space.
            text->text = (language ? language->GetValueLanguage(kTextUnlocksAtLevel) : std::string()) + " " +
                         std::to_string(levelUnlock);
        }
    } else {
        if (priceDisplay) priceDisplay->SetActive(true);
        if (message) message->SetActive(false);
        ShowPrice();
    }
    CheckUnlock();
}

void UnlockItem::ShowPrice() {
    if (WorldText* text = SignText(objLock, 1)) text->text = CurrencyManager::Convert(price);
}

void UnlockItem::OnTriggerEnter(Collider& other) {
    // The level is compared on entry only, and reaching it exactly is enough. A farmer already
    // standing here when the level rises has to step out and in again to start paying.
    if (!IsFarmerBody(other) || IsUnlocked() || PlayerPrefSave::LevelCurrent() < levelUnlock) return;
    const PlayerController* player = other.GetComponentInParent<PlayerController>();
    payer_ = player ? player->transform() : other.transform();
    // Ends the ticker of an earlier entry before a new one starts, so that two never take gold at
    // once.
    disposable.Dispose();
    disposable = Timer::Interval(kStepSeconds, this, [this] { PayStep(); });
    tickerStarted_ = true;
}

void UnlockItem::OnTriggerExit(Collider& other) {
    if (!IsFarmerBody(other) || !tickerStarted_) return;
    PushCoins();
    disposable.Dispose();
}

void UnlockItem::PayStep() {
    const float money = CurrencyManager::ReduceMoney(price, PlayerPrefSave::Gold());
    // Nothing was taken this time. The ticker keeps running, so payment goes on once a later step
    // yields gold.
    if (money == 0.f) return;
    price -= money;
    if (UIController* ui = UIController::instance.Get()) ui->ChangeGold(-double(money), false);
    if (EffectManager* fx = EffectManager::instance.Get())
        fx->SpawnGold(payer_.Get(), transform(), kCoinSeconds);
    PlaySound(kSoundPay);
    // With 30 left, a step of 29.5 leaves 0.5 and buys the plot. The IsUnlocked test keeps the
    // unlock effects from running twice.
    if (price < 1.f && !IsUnlocked()) Unlock();
    ShowPrice();
    PlayerPrefSave::SavePrice(gameObject()->name, price);
}

void UnlockItem::Unlock() {
    const std::string& name = gameObject()->name;
    if (name == kHenHouse)
        EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this,
                                                                      MessageMission{kMissionHenHouse, 1});
    else if (name == kBakery)
        EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this,
                                                                      MessageMission{kMissionBakery, 1});
    // CheckUnlock below reads this state, so the order matters.
    PlayerPrefSave::UnlockItem(name);
    PlaySound(UnlockSound(typeUnlock));
    CheckUnlock();
    for (const Ref<GameObject>& go : listLockFollow) SetActive(go, false);
    if (EffectManager* fx = EffectManager::instance.Get()) {
        GameObject* anchor = SignChild(Ref<GameObject>(gameObject()), 1);
        fx->SpawnFx(kFxUnlock, (anchor ? anchor->transform() : transform())->position());
    }
    // An object with the flag set skips its own pop in OnEnable and gets it here instead; one
    // without it has the pop from being activated.
    if (GameObject* revealed = objUnlock.Get())
        if (TreeGrowUp* grow = revealed->GetComponent<TreeGrowUp>(); grow && grow->isNeedCallFunction)
            grow->ScaleFunction();
    disposable.Dispose();
    PushCoins();
}

int UnlockItem::UnlockSound(TypeUnlock type) {
    switch (type) {
        case TypeUnlock::Factory:
            return 7;
        case TypeUnlock::Animal:
            return 5;
        case TypeUnlock::Field:
        case TypeUnlock::Tree:
            break;
    }
    // Fields and trees share this sound with any value outside the enum.
    return 6;
}

}  // namespace hm
