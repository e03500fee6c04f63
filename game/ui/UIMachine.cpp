/*
 * Fills and shows the machine panel when OnShowUIMachine arrives, and undoes its side effects on
 * closing. Opening also turns the overview camera to the machine and hides the HUD's farm
 * controls. Close releases the camera and the machine, but asks for the controls back only above
 * mission 8, so they stay hidden during the tutorial.
 */
#include "game/ui/UIMachine.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/MessageUIMachine.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/MachineController.h"
#include "game/presentation/LanguageManager.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemUIMachine.h"
#include "game/ui/UIMain.h"

namespace hm {

namespace {

void ShowFarmControls(bool show) {
    if (UIController* ui = UIController::instance.Get())
        if (UIMain* hud = ui->UIMain.Get()) hud->OnOffUIMachine(show);
}

}  // namespace

void UIMachine::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void UIMachine::OnEnable() {
    listeners_.Add<EventID::OnShowUIMachine, &UIMachine::OnShowUIMachine>(this);
}

void UIMachine::OnDisable() {
    listeners_.Clear();
}

void UIMachine::OnShowUIMachine(const MessageUIMachine& message) {
    MachineController* m = message.machine;
    if (!m) return;
    machine = m;
    if (BaseUI* p = popup.Get()) p->ShowPopup(true);
    if (Text* title = txtTitle.Get()) {
        LanguageManager* language = LanguageManager::instance.Get();
        title->text = language ? language->GetValueLanguage(m->IdNameMachine) : m->name();
    }
    // The same rows serve each machine, so those past its recipe count are switched off: with 4
    // rows and 2 recipes, rows 0 and 1 are filled and 2 and 3 hidden. Recipes beyond the last row
    // are not shown.
    for (size_t i = 0; i < ListProduce.size(); ++i) {
        ItemUIMachine* row = ListProduce[i].Get();
        if (!row) continue;
        const bool used = i < m->listProduce.size();
        row->gameObject()->SetActive(used);
        if (used) row->SetInfo(int(i), m);
    }
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->ViewTarget(m->transform());
    ShowFarmControls(false);
}

void UIMachine::Close() {
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->HideTarget();
    machine = nullptr;
    if (PlayerPrefSave::IdMissionCurrent() > kMissionTutorialEnd) ShowFarmControls(true);
    // Strictly above the limit: level 3 asks for no interstitial, level 4 does.
    if (PlayerPrefSave::LevelCurrent() > kLevelInterstitial)
        if (AdManager* ads = AdManager::Instance.Get()) ads->ShowInterstitial();
}

}  // namespace hm
