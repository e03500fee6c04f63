/*
 * Turns a level-up event into a filled panel and a paid reward. SetLevelUp reads the saved level,
 * pays that level's row through the wallet and fills the list with pooled items, which AddItem
 * records in listTemp. HidePopup later returns those items and plays the income badges, without
 * touching the wallet again. The saved level must already be the new one when the event arrives,
 * because the event itself carries no level.
 */
#include "game/progression/UILevelUp.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/core/UIController.h"
#include "game/core/data/LevelTable.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SoundId.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// These index listItemNew, so they must match the order in which the panel's builder fills it.
constexpr int kGoldItem = 0;
constexpr int kGemItem = 1;

// Gives null both for a missing child and for a child without a T, so callers need one test;
// object itself must not be null.
template <class T>
T* ChildComponent(GameObject* object, int index) {
    Transform* t = object->transform();
    return index < t->childCount() ? t->GetChild(index)->GetComponent<T>() : nullptr;
}

void ShowReward(GameObject* item, int amount) {
    if (!item) return;
    item->SetActive(true);
    if (Text* label = ChildComponent<Text>(item, 1)) label->text = CurrencyManager::Convert(amount);
}

// Null when there is no data manager or the table has no row for the saved level.
const levelUp* CurrentRow() {
    const DataManager* data = DataManager::instance.Get();
    return data ? LevelTable::Row(data->dataLevelUp, PlayerPrefSave::LevelCurrent()) : nullptr;
}

}  // namespace

void UILevelUp::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void UILevelUp::OnEnable() {
    listeners_.Add<EventID::OnLevelUp, &UILevelUp::SetLevelUp>(this);
}

void UILevelUp::OnDisable() {
    listeners_.Clear();
}

void UILevelUp::SetLevelUp() {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
    const int level = PlayerPrefSave::LevelCurrent();
    if (Text* text = txtLevel.Get()) text->text = std::to_string(level);
    // Hidden before the row is read, so a level that pays no gold or no gems does not show the
    // amount of an earlier one.
    for (const Ref<GameObject>& item : listItemNew)
        if (GameObject* o = item.Get()) o->SetActive(false);

    const DataManager* data = DataManager::instance.Get();
    const levelUp* row = data ? LevelTable::Row(data->dataLevelUp, level) : nullptr;
    if (row) {
        UIController* wallet = UIController::instance.Get();
        if (row->rewardGold != 0) {
            ShowReward(listItemNew[kGoldItem].Get(), row->rewardGold);
            // The payment does not depend on the reward item being there: ShowReward skips a
            // missing one and the wallet is still credited.
            if (wallet) wallet->ChangeGold(row->rewardGold, true);
        }
        if (row->rewardGem != 0) {
            ShowReward(listItemNew[kGemItem].Get(), row->rewardGem);
            if (wallet) wallet->ChangeGem(row->rewardGem, true);
        }
        for (size_t i = 0; i < row->UINew.size(); ++i) {
            // The tables give one caption per icon; a row that does not still lists its icons.
            if (i >= row->idName.size())
                Log::Warn("level table: row ", level, " has no caption for new item ", i);
            // A caption id of -1 makes AddItem leave the text empty.
            AddItem(row->UINew[i], i < row->idName.size() ? row->idName[i] : -1);
        }
    }
    // Outside the row's block on purpose: products unlocked at this level are listed even when the
    // level table has no row for it.
    if (data)
        for (const ItemProduct& product : data->dataProduct.listProduct)
            if (product.levelUnlock == level) AddItem(product.icon, product.idLanguage);

    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowInterstitial();
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::LevelUp);
}

void UILevelUp::AddItem(const std::string& icon, int idCaption) {
    GameObject* item = SCR_Pool::GetFreeObject(itemNew);
    if (!item) return;
    item->SetActive(true);
    if (Transform* parent = content.Get()) item->transform()->SetParent(parent, false);
    // A reused item may still sit among the content's children at its old place; moving it to the
    // end keeps the row in the order of the AddItem calls.
    item->transform()->SetAsLastSibling();
    if (Image* image = ChildComponent<Image>(item, 0)) {
        // An icon that cannot be found gives an empty sprite, so a pooled item does not keep the
        // picture of its last use.
        image->sprite = IconSprite(icon).value_or(Sprite());
        image->SetNativeSize();
    }
    if (Text* caption = ChildComponent<Text>(item, 2)) {
        LanguageManager* language = LanguageManager::instance.Get();
        caption->text = language && idCaption >= 0 ? language->GetValueLanguage(idCaption) : std::string();
    }
    listTemp.emplace_back(item);
}

void UILevelUp::HidePopup() {
    // The items belong to the pool, so they are switched off, not destroyed, and then forgotten.
    for (const Ref<GameObject>& item : listTemp)
        if (GameObject* o = item.Get()) o->SetActive(false);
    listTemp.clear();
    // Looked up afresh at closing, so the badges and the camera target are those of the level
    // saved at that moment.
    const levelUp* row = CurrentRow();
    // The rewards were paid when the panel opened; once it is out of the way they are seen
    // flying into their counters, the gems a moment after the gold so the two badges do not
    // cover each other.
    if (row && row->rewardGold != 0)
        if (EffectManager* effects = EffectManager::instance.Get())
            effects->SpawnIncomeTextUI(EffectManager::kTypeGold, row->rewardGold);
    if (row && row->rewardGem != 0)
        Invoke("GemBadge", row->rewardGold != 0 ? kSecondBadgeDelay : 0.f, [gems = row->rewardGem] {
            if (EffectManager* effects = EffectManager::instance.Get())
                effects->SpawnIncomeTextUI(EffectManager::kTypeGem, gems);
        });
    if (row && !row->targetCameraView.empty())
        EventDispatcherExtension::PostEvent<EventID::ViewCameraFollowName>(this, row->targetCameraView);
}

}  // namespace hm
