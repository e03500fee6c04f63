/*
 * Runs the decoration screen and an idle gem income that is worked out from saved moments instead
 * of being added up tick by tick. Start sets the visibility, lists room 0 and starts a repeating
 * UpdateIdleIncome, which writes gem; ClaimRewardIdle pays that amount, clears it and restarts the
 * saved moments. Game state changes show or hide the screen, while a tab, a room event or a new
 * language rebuilds the list from reused entries.
 */
#include "game/deco/UIDecoController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/deco/DecoText.h"
#include "game/deco/ItemUIDeco.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SoundId.h"
#include "game/rewards/UIGemShop.h"
#include "game/services/TenjinController.h"
#include "game/ui/BackKey.h"
#include "game/ui/UIMain.h"

namespace hm::DecoHouse {

namespace {

constexpr const char* kTick = "CaculatorGemIdleDecor";
constexpr int kGemEffect = 2;
constexpr int kMostParticles = 10;
constexpr int kTextMax = 165;

// Adding and removing both build the delegate here from the same method and object, so the removal
// matches what was added.
GameStateManager::StateDelegate StateHandler(UIDecoController* self) {
    return GameStateManager::StateDelegate::Bind<&UIDecoController::GameStateManager_OnStateChanged>(self);
}

void Play(int sound) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(sound);
}

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) t->text = std::move(text);
}

void SetFill(const Ref<Image>& image, float fill) {
    if (Image* i = image.Get()) i->fillAmount = fill;
}

// Seconds since a saved moment; a clock set back before it counts as no time passed.
int SecondsSince(const std::string& moment) {
    return std::max(0, CurrencyManager::Offline(moment));
}

GameObject* BoostIndicator() {
    const UIController* ui = UIController::instance.Get();
    const UIGemShop* shop = ui ? ui->uiGemShop.Get() : nullptr;
    return shop ? shop->booster.Get() : nullptr;
}

}  // namespace

void UIDecoController::Awake() {
    instance = this;
}

void UIDecoController::OnDestroy() {
    // Cleared only while it still points here, so a newer screen that has taken over the instance
    // is kept.
    if (instance.Get() == this) instance = nullptr;
}

void UIDecoController::OnEnable() {
    listeners_.Add<EventID::OnShowUIDeco, &UIDecoController::OnShowUIDeco>(this);
    listeners_.Add<EventID::OnChangeGem, &UIDecoController::OnChangeGem>(this);
    listeners_.Add<EventID::OnChangeLaguage, &UIDecoController::OnChangeLaguage>(this);
    GameStateManager::OnStateChanged.Add(StateHandler(this));
}

void UIDecoController::OnDisable() {
    listeners_.Clear();
    GameStateManager::OnStateChanged.Remove(StateHandler(this));
}

void UIDecoController::Start() {
    dataManager = DataManager::instance;
    // State events report only changes, so the state already in force has to be read once here.
    SetShown(GameStateManager::CurrentState() == GameState::SceneDecorRoom);
    BtnSelectDeco(0);
    CaculatorGemIdleDecor();
}

void UIDecoController::SetShown(bool shown) {
    BackKey::screenBack = shown ? btnBack : Ref<Button>();
    // The screen is hidden through its canvas group and the object stays active, which keeps the
    // listeners and the income tick running. Transparency alone would leave unseen buttons that
    // still take presses, so input is turned off with it.
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = shown ? 1.f : 0.f;
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
}

void UIDecoController::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                       Object* /*data*/) {
    if (current == GameState::LoadMain || current == GameState::SceneFarm) {
        SetShown(false);
    } else if (current == GameState::SceneDecorRoom) {
        // The boost indicator is put away while in the rooms; BackToFarm brings it back if the
        // boost is still running.
        if (GameObject* booster = BoostIndicator()) booster->SetActive(false);
        SetShown(true);
        OpenPopup();
    }
}

// Works as a toggle: each call opens a closed panel or closes an open one. isOpening changes at
// once while the slide takes a second, so ManagerDecorRoom can switch cameras as the panel starts
// to move.
void UIDecoController::OpenPopup() {
    const bool open = !isOpening;
    if (RectTransform* panel = tfPopupDeco.Get()) {
        // Ends a slide still under way, so that two tweens do not pull the panel to different
        // heights after a quick second press.
        Tween::Kill(panel);
        UiTween::AnchorMoveY(panel, open ? kPanelOpenY : kPanelClosedY, kSlideSeconds);
    }
    if (RectTransform* tabs = tfGroupButtonDeco.Get()) {
        Tween::Kill(tabs);
        UiTween::AnchorMoveY(tabs, open ? kTabsOpenY : kTabsClosedY, kSlideSeconds);
    }
    isOpening = open;
    if (Transform* arrow = iconOpen.Get()) arrow->SetLocalEulerAngles({0.f, 0.f, open ? 180.f : 0.f});
    Play(open ? SoundId::PopupOpen : SoundId::PopupClose);
}

void UIDecoController::BtnSelectDeco(int idDeco) {
    OnShowUIDeco(idDeco);
    for (int i = 0; i < kRooms; ++i) {
        const bool selected = i == idDeco;
        if (GameObject* on = btnSelect[size_t(i)].Get())
            on->transform()->SetLocalScale(glm::vec3(selected ? 1.f : 0.f));
        if (GameObject* off = btnUnSelect[size_t(i)].Get())
            off->transform()->SetLocalScale(glm::vec3(selected ? 0.f : 1.f));
    }
    Play(SoundId::Click);
}

ItemUIDeco* UIDecoController::TakeEntry() {
    // The list's own switched-off entries first: the list lives for the whole run, and the
    // object pool is flushed each time a scene loads, which would leave them behind.
    for (const Ref<ItemUIDeco>& entry : entries_)
        if (ItemUIDeco* e = entry.Get(); e && !e->gameObject()->activeSelf()) {
            // Being switched on marks the entry as taken; otherwise the next call would return the
            // same one. Moving it to the end keeps the list in item order.
            e->gameObject()->SetActive(true);
            e->transform()->SetAsLastSibling();
            return e;
        }
    // A new entry is made only when none is free, and it is remembered for later rebuilds. Showing
    // a room of 4 items and then one of 6 makes 4 entries and then 2 more; going back to the first
    // leaves 2 switched off.
    if (!ItemDeco.valid()) return nullptr;
    GameObject* made = ItemDeco.Instantiate(tfContent.Get());
    ItemUIDeco* entry = made ? made->GetComponent<ItemUIDeco>() : nullptr;
    if (entry) entries_.emplace_back(entry);
    return entry;
}

void UIDecoController::OnShowUIDeco(int idDeco) {
    if (Transform* content = tfContent.Get())
        for (int i = 0; i < content->childCount(); ++i) content->GetChild(i)->gameObject()->SetActive(false);
    // The reference is cached in Start, so a call before that falls back on the live instance.
    const DataManager* data = dataManager.Get() ? dataManager.Get() : DataManager::instance.Get();
    // The entries are already switched off at this point, so an invalid room leaves the list empty
    // while roomShown_ keeps the last valid one.
    if (!data || idDeco < 0 || size_t(idDeco) >= data->DataDeco.listItemDeco.size()) return;
    roomShown_ = idDeco;
    const ItemRoom& room = data->DataDeco.listItemDeco[size_t(idDeco)];
    LanguageManager* language = LanguageManager::instance.Get();
    SetText(txtTitle,
            language && room.idLanguage >= 0 ? language->GetValueLanguage(room.idLanguage) : room.name);
    for (size_t n = 0; n < room.listDeco.size(); ++n)
        if (ItemUIDeco* entry = TakeEntry()) entry->Init(idDeco, int(n), room.listDeco[n]);
}

void UIDecoController::OnChangeLaguage() {
    // The room's title and "MAX" come from the language table.
    OnShowUIDeco(roomShown_);
    UpdateIdleIncome();
}

void UIDecoController::OnChangeGem() {
    const UIController* ui = UIController::instance.Get();
    const UIMain* hud = ui ? ui->UIMain.Get() : nullptr;
    GameObject* badge = hud ? hud->iconNotiDeco.Get() : nullptr;
    const DataManager* data = DataManager::instance.Get();
    if (!badge || !data) return;
    const double gems = PlayerPrefSave::Gem();
    bool affordable = false;
    const auto& rooms = data->DataDeco.listItemDeco;
    for (size_t r = 0; r < rooms.size() && !affordable; ++r)
        for (size_t n = 0; n < rooms[r].listDeco.size() && !affordable; ++n)
            affordable = !PlayerPrefSave::CheckOwnDeco(int(r), int(n)) && rooms[r].listDeco[n].price <= gems;
    badge->SetActive(affordable);
}

void UIDecoController::CaculatorGemIdleDecor() {
    // The first tick comes a second after Start, so gem is still 0 until then.
    InvokeRepeating(kTick, 1.f, 1.f, [this] { UpdateIdleIncome(); });
}

// Everything is rebuilt from the saved moments, so missed ticks lose nothing and time spent away
// from the game counts as well.
void UIDecoController::UpdateIdleIncome() {
    Income = kBaseIncome;
    SetFill(imgFillIdle, 0.f);
    SetText(txtTimeIdle, "");
    const DataManager* data = DataManager::instance.Get();
    const int total = SecondsSince(PlayerPrefSave::TimeTotalIdleDeco());
    const bool windowOpen = timeMax > float(total);
    // After 600 seconds the base rate gives 0.025 * 600 / 60 = 0.25 gems. After 30000 seconds the
    // window has closed and the amount stays at 21600 * 0.025 / 60 = 9 gems.
    float accrued = windowOpen ? kBaseIncome * float(total) / 60.f : timeMax * kBaseIncome / 60.f;
    if (data) {
        const auto& rooms = data->DataDeco.listItemDeco;
        for (size_t r = 0; r < rooms.size(); ++r)
            for (size_t n = 0; n < rooms[r].listDeco.size(); ++n) {
                if (!PlayerPrefSave::CheckOwnDeco(int(r), int(n))) continue;
                const float rate = rooms[r].listDeco[n].idleGem;
                // An item's moment never lies before the last claim, so its time fits the window.
                const int since =
                    std::min(total, SecondsSince(PlayerPrefSave::GetTimeSaveIdleDeco(int(r), int(n))));
                if (windowOpen) {
                    accrued += rate * float(since) / 60.f;
                } else {
                    // The part of the window the item was owned for. With total 30000 and since
                    // 10000 it was obtained 20000 seconds after the claim, which leaves 21600 -
                    // 20000 = 1600 seconds of income. With since 5000 the result is -3400, so it
                    // was obtained after the window closed and adds nothing.
                    const float inWindow = timeMax - float(total - since);
                    if (inWindow > 0.f) accrued += inWindow * rate / 60.f;
                }
                // The displayed rate counts every owned item, even when the window is full and
                // nothing more accrues.
                Income += rate;
            }
    }
    if (windowOpen) {
        SetFill(imgFillIdle, float(total) / timeMax);
        SetText(txtTimeIdle, CurrencyManager::ConvertTime2(total));
    } else {
        SetFill(imgFillIdle, 1.f);
        LanguageManager* language = LanguageManager::instance.Get();
        SetText(txtTimeIdle, language ? language->GetValueLanguage(kTextMax) : std::string("MAX"));
    }
    // gem keeps the unrounded amount, and that is what a claim pays; only the text is rounded.
    gem = accrued;
    SetText(txtRewardGem, DecoText::ThreeDecimals(gem));
    SetText(txtIncome, DecoText::Decimal(Income));
}

void UIDecoController::ClaimRewardIdle() {
    SetFill(imgFillIdle, 0.f);
    SetText(txtTimeIdle, "");
    // What is paid is cleared at once: a second press before the next tick pays nothing.
    const float paid = gem;
    gem = 0.f;
    if (UIController* ui = UIController::instance.Get()) ui->ChangeGem(paid, true);
    // Restarts the window. Without it the next tick would work out the amount just paid all over
    // again.
    PlayerPrefSave::SetTimeTotalIdleDeco(PlayerPrefSave::CurrentDateTimeText());
    if (const DataManager* data = DataManager::instance.Get()) {
        const auto& rooms = data->DataDeco.listItemDeco;
        // The owned items' moments move along with the claim, which keeps the rule
        // UpdateIdleIncome relies on, that none lies before it. Its min with total absorbs a small
        // difference between the saves.
        for (size_t r = 0; r < rooms.size(); ++r)
            for (size_t n = 0; n < rooms[r].listDeco.size(); ++n)
                if (PlayerPrefSave::CheckOwnDeco(int(r), int(n)))
                    PlayerPrefSave::SetTimeIdleDeco(int(r), int(n));
    }
    SetText(txtRewardGem, DecoText::ThreeDecimals(gem));
    Play(SoundId::Click);
    if (EffectManager* fx = EffectManager::instance.Get()) fx->SpawnIncomeUI(kGemEffect, ParticleCount(paid));
}

int UIDecoController::ParticleCount(float paid) {
    // Compared as a float first, because converting an amount too large for an int is undefined.
    // Below ten the fraction is dropped: 3.7 gives 3, and 0.25 gives 0, which is raised to 1.
    if (paid >= 10.f) return kMostParticles;
    return std::clamp(int(paid), 1, kMostParticles - 1);
}

void UIDecoController::BackToFarm() {
    GameStateManager::SceneFarm(nullptr);
    TenjinController::CustomEvent("CloseDecor");
    Play(SoundId::PopupClose);
    const UIController* ui = UIController::instance.Get();
    const UIGemShop* shop = ui ? ui->uiGemShop.Get() : nullptr;
    // Checked on the way out, since the boost may have ended while the player was in the rooms.
    if (shop && shop->isBoosting)
        if (GameObject* booster = shop->booster.Get()) booster->SetActive(true);
}

}  // namespace hm::DecoHouse
