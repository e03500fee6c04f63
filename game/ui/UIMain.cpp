/*
 * Keeps the HUD in step with the saved balances, level and mission by listening to events between
 * OnEnable and OnDisable. The gold and gem handlers reread the save, while an experience gain is
 * first written to it, may raise the level, and is then drawn by UpdateText. A loading screen
 * switches the controls off, and the end of its animation switches on the group that belongs to
 * the current scene.
 */
#include "game/ui/UIMain.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/LevelTable.h"
#include "game/farm/SpecialCountdown.h"
#include "game/presentation/CountUpText.h"
#include "game/services/PlayfabManager.h"
#include "game/services/SingularManager.h"
#include "game/services/TenjinController.h"
#include "game/ui/BaseUI.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& object : objects)
        if (GameObject* o = object.Get()) o->SetActive(active);
}

// A static empty table lets callers bind a reference in both cases, with or without a DataManager,
// and no table is copied.
const std::vector<levelUp>& NoLevels() {
    static const std::vector<levelUp> none;
    return none;
}

}  // namespace

// The fallback to the shared instance matters before Start has filled dataManager, because the
// listeners are already active from OnEnable.
const DataManager* UIMain::Data() const {
    if (const DataManager* data = dataManager.Get()) return data;
    return DataManager::instance.Get();
}

bool UIMain::TestDataEnabled() const {
    const DataManager* data = Data();
    return data && data->testDataa;
}

void UIMain::OnEnable() {
    listeners_.Add<EventID::OnChangeGold, &UIMain::OnChangeGold>(this);
    listeners_.Add<EventID::OnChangeGem, &UIMain::OnChangeGem>(this);
    listeners_.Add<EventID::OnChangeExp, &UIMain::OnChangeExp>(this);
    listeners_.Add<EventID::OnChangeMainUI, &UIMain::OnChangeMainUI>(this);
    listeners_.Add<EventID::OnChangeProduct, &UIMain::OnChangeProduct>(this);
    listeners_.Add<EventID::OnChangeTutorial, &UIMain::OnChangeTutorial>(this);
    listeners_.Add<EventID::OnShowLoading, &UIMain::OnShowLoading>(this);
    listeners_.Add<EventID::OnAnimationEndLoading, &UIMain::OnAnimationEndLoading>(this);
}

void UIMain::OnDisable() {
    listeners_.Clear();
}

void UIMain::Start() {
    if (!popup) popup = GetComponent<BaseUI>();
    if (!dataManager) dataManager = DataManager::instance;
    SetAllActive(TestButtons, TestDataEnabled());
    OnChangeGem();
    OnChangeGold();
    // The saved level shows at once; the second look picks up a level the backend's read-back
    // wrote meanwhile without an event.
    UpdateText();
    Invoke("UpdateText", kFirstTextDelay, [this] { UpdateText(); });
}

namespace {

// A counter with a CountUpText counts up to the balance as incomes land; a plain one jumps.
void ShowBalance(Text* text, double balance) {
    if (!text) return;
    if (CountUpText* number = text->GetComponent<CountUpText>())
        number->SetValue(balance);
    else
        text->text = CurrencyManager::Convert(balance);
}

}  // namespace

void UIMain::OnChangeGold() {
    ShowBalance(txtGold.Get(), PlayerPrefSave::Gold());
}

void UIMain::OnChangeGem() {
    ShowBalance(txtGem.Get(), PlayerPrefSave::Gem());
}

// With a need of 100, 80 saved and a gain of 30, the sum of 110 raises the level and leaves 10.
// Under the boost the same gain counts as 60, so 140 leaves 40. A surplus that still covers the
// next need stays in the save, and the next gain event can turn it into another level.
void UIMain::OnChangeExp(float delta) {
    const DataManager* data = Data();
    const std::vector<levelUp>& levels = data ? data->dataLevelUp : NoLevels();

    float need = LevelTable::ExpNeed(levels, PlayerPrefSave::LevelCurrent());
    PlayerPrefSave::SetExpCurrent(PlayerPrefSave::ExpCurrent() + delta);
    if (SpecialCountdown::boostActive) {
        PlayerPrefSave::SetExpCurrent(PlayerPrefSave::ExpCurrent() + delta);
        Log::Debug("Boosted EXP = ", LevelTable::FloatText(2.f * delta));
    }

    // The empty table is tested before the need is compared, so no level is ever raised without a
    // table. The flag keeps the warning to one per HUD, however many gains follow.
    if (levels.empty()) {
        if (!reportedEmptyTable_)
            Log::Warn("level table is empty: experience is kept, but no level can be reached");
        reportedEmptyTable_ = true;
    } else if (PlayerPrefSave::ExpCurrent() >= need) {
        Log::Debug("LEVEL UP!!!!!!!!!");
        // The need still belongs to the old level here, so it has to be subtracted before it is
        // looked up again for the new one.
        PlayerPrefSave::SetExpCurrent(PlayerPrefSave::ExpCurrent() - need);
        PlayerPrefSave::SetLevelCurrent(PlayerPrefSave::LevelCurrent() + 1);
        const int level = PlayerPrefSave::LevelCurrent();
        need = LevelTable::ExpNeed(levels, level);
        if (PlayfabManager* backend = PlayfabManager::Instance.Get()) backend->AddLevel();
        TenjinController::LevelUp(level);
        if (SingularManager* singular = SingularManager::Instance.Get()) singular->LevelCompleted(level);
        // Posted after the new level and the remaining experience are saved, because listeners
        // such as the order board read the level from the save.
        EventDispatcherExtension::PostEvent<EventID::OnLevelUp>(this);
    }
    UpdateText();
}

// Everything is read again from the save, so this can be called at any time. With 30 of 120 the
// bar fills to 0.25; a need of zero or less gives an empty bar instead of a division by zero.
void UIMain::UpdateText() {
    const DataManager* data = Data();
    const int level = PlayerPrefSave::LevelCurrent();
    const float need = LevelTable::ExpNeed(data ? data->dataLevelUp : NoLevels(), level);
    const float exp = PlayerPrefSave::ExpCurrent();
    // A surplus of two levels' worth (one gain crossing two needs) shows as a full bar.
    if (Image* fill = imgFillLevel.Get())
        fill->fillAmount = need > 0.f ? std::clamp(exp / need, 0.f, 1.f) : 0.f;
    if (Text* text = txtExpLevel.Get())
        text->text = LevelTable::FloatText(exp) + "/" + LevelTable::FloatText(need);
    if (Text* text = txtLevel.Get()) text->text = std::to_string(level);
}

void UIMain::OnChangeMainUI(bool show) {
    BaseUI* ui = popup.Get();
    if (!ui) return;
    if (show)
        ui->ShowPopup(true);
    else
        ui->HidePopup(true);
}

void UIMain::OnChangeProduct() {
    if (GameObject* dot = iconNotiStorage.Get()) dot->SetActive(true);
}

// Mission 8 still hides the group, mission 9 shows it.
void UIMain::OnChangeTutorial() {
    SetAllActive(AllUITutorial, PlayerPrefSave::IdMissionCurrent() > kLastTutorialMission);
}

// Only the message that shows the screen acts. The controls return in OnAnimationEndLoading, not
// on a hide message, so they do not appear while the count is still running.
void UIMain::OnShowLoading(const MessageUILoading& message) {
    if (message.isShow) SetAllActive(AllButtonUI, false);
}

// In the farm the tutorial check has to come after UIFarm is switched on: an object in both groups
// would otherwise show before the tutorial is done. States other than the two scenes switch
// nothing on.
void UIMain::OnAnimationEndLoading() {
    switch (GameStateManager::CurrentState()) {
        case GameState::SceneFarm:
            SetAllActive(UIFarm, true);
            OnChangeTutorial();
            break;
        case GameState::SceneDecorRoom:
            SetAllActive(UIDecor, true);
            break;
        default:
            break;
    }
}

// Below mission 5 both opening and closing leave the group as it is. From 5 to 8 a panel hides it,
// and the machine panel and the order board ask for it back only above 8.
void UIMain::OnOffUIMachine(bool isStatus) {
    if (PlayerPrefSave::IdMissionCurrent() < kMachineGateMission) return;
    SetAllActive(OffUIMachine, isStatus);
}

void UIMain::BtnZoom() {
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->ZoomCamera();
    TenjinController::CustomEvent("ZoomInOut");
}

void UIMain::btnDeco() {
    EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(this, MessageUIAction{});
    GameStateManager::SceneDecoRoom(nullptr);
    TenjinController::CustomEvent("OpenDecor");
}

// Half a need per press: with a need of 100 each press posts 50, which the boost doubles to a full
// level. Going through the event gives it the same path as a real gain. Data() can be dereferenced
// because TestDataEnabled is true only when it exists.
void UIMain::TestExp() {
    if (!TestDataEnabled()) return;
    const float half = LevelTable::ExpNeed(Data()->dataLevelUp, PlayerPrefSave::LevelCurrent()) / 2.f;
    EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, half);
}

void UIMain::TestGold() {
    if (!TestDataEnabled()) return;
    if (UIController* ui = UIController::instance.Get()) ui->ChangeGold(10000, true);
}

void UIMain::TestGem() {
    if (!TestDataEnabled()) return;
    if (UIController* ui = UIController::instance.Get()) ui->ChangeGem(1000, true);
}

}  // namespace hm
