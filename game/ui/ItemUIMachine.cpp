/*
 * Draws one recipe row of a machine panel and passes its presses on to the machine. SetInfo binds
 * the row to a machine and recipe index, and either leaves it as a static locked view or wires the
 * buttons and turns on refreshing. From then on Update calls UpdateInfo at intervals, which polls
 * the recipe's status and shows the buttons that belong to it. useGem and gemReduce link that
 * polling with PressUseGem: the refresh sets the price, the press spends it and withdraws the
 * offer.
 */
#include "game/ui/ItemUIMachine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WhileAlive.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/MachineController.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

namespace {

// Two overloads because buttons arrive as components and material slots as GameObjects; both give
// null when the owner or the child position is absent.
template <class T>
T* Child(Component* of, int index) {
    Transform* t = of ? of->transform() : nullptr;
    return t && index < t->childCount() ? t->GetChild(index)->GetComponent<T>() : nullptr;
}

template <class T>
T* Child(GameObject* of, int index) {
    Transform* t = of ? of->transform() : nullptr;
    return t && index < t->childCount() ? t->GetChild(index)->GetComponent<T>() : nullptr;
}

void SetActive(const Ref<Button>& button, bool active) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(active);
}

}  // namespace

const ListProduce* ItemUIMachine::Recipe() const {
    // Checked anew at each use, as the machine may be gone; the result points into the machine's
    // list, so it must not be kept across changes to that list.
    const MachineController* m = machine.Get();
    if (!m || idNumber < 0 || size_t(idNumber) >= m->listProduce.size()) return nullptr;
    return &m->listProduce[size_t(idNumber)];
}

// The press sound is the button's own (SoundClick), once per press.
void ItemUIMachine::HideButtons() {
    for (const Ref<Button>* b : {&btnProduce, &btnWait, &btnInProduce, &btnHarvest, &btnUseGem})
        SetActive(*b, false);
    if (Image* done = iconComplete.Get()) done->gameObject()->SetActive(false);
}

void ItemUIMachine::ResetInfo() {
    for (const Ref<GameObject>& slot : listItemMaterial)
        if (GameObject* s = slot.Get()) s->SetActive(false);
    HideButtons();
    // These are the three buttons that SetInfo gives listeners. Without this a second SetInfo
    // would stack them, and one press would ask for production twice.
    for (const Ref<Button>* b : {&btnProduce, &btnHarvest, &btnUseGem})
        if (Button* button = b->Get()) button->onClick.RemoveAllListeners();
}

void ItemUIMachine::SetInfo(int id, MachineController* m) {
    idNumber = id;
    machine = m;
    ResetInfo();
    // Off until the row proves usable, so a missing recipe or a locked row is not redrawn by
    // Update.
    refreshing_ = false;
    const ListProduce* recipe = Recipe();
    if (!recipe) return;
    const ItemProduct& output = m->Row(recipe->idProduct);
    // Read once here: reaching the level later unlocks the row at the next SetInfo. A product with
    // levelUnlock 5 is locked at level 4 and open at 5.
    locked_ = PlayerPrefSave::LevelCurrent() < output.levelUnlock;
    if (GameObject* lock = objLock.Get()) lock->SetActive(locked_);
    if (GameObject* unlock = objUnlock.Get()) unlock->SetActive(!locked_);
    if (locked_) {
        if (Image* icon = iconProductLock.Get()) icon->sprite = IconSprite(output.icon).value_or(Sprite());
        if (Text* hint = txtInfoUnlock.Get())
            hint->text = LanguageManager::ValueOr(kTextUnlockAt, "Unlocks at level") + " " +
                         std::to_string(output.levelUnlock);
        return;
    }
    // The listener holds a Ref instead of a bare pointer and looks up both row and machine at
    // press time, so a press after either is gone does nothing.
    if (Button* b = btnProduce.Get())
        b->onClick.AddListener([row = Ref<ItemUIMachine>(this)] {
            ItemUIMachine* r = row.Get();
            if (!r) return;
            if (MachineController* mc = r->machine.Get()) mc->GetMaterialAndProduce(r->idNumber);
        });
    if (Button* b = btnHarvest.Get())
        b->onClick.AddListener([row = Ref<ItemUIMachine>(this)] {
            ItemUIMachine* r = row.Get();
            if (!r) return;
            // The tutorial's collect step goes straight back to the farm.
            if (PlayerPrefSave::IdMissionCurrent() == MachineController::kMissionCollect)
                if (BaseUI* panel = r->popupMachine.Get()) panel->HidePopup(true);
            if (MachineController* mc = r->machine.Get()) mc->Harvest(r->idNumber);
        });
    if (Button* b = btnUseGem.Get()) b->onClick.AddListener(WhileAlive<&ItemUIMachine::PressUseGem>(this));
    refreshing_ = true;
    sinceRefresh_ = 0.f;
}

void ItemUIMachine::Update() {
    if (!refreshing_) return;
    sinceRefresh_ += Time::deltaTime();
    // The small allowance accepts a float sum that ends just short of the interval, instead of
    // waiting another frame.
    if (sinceRefresh_ + 1e-4f < kRefreshSeconds) return;
    sinceRefresh_ = 0.f;
    UpdateInfo();
}

void ItemUIMachine::UpdateInfo() {
    const ListProduce* recipe = Recipe();
    if (!recipe) return;
    // Recipe returned a row, so the machine is alive here.
    const MachineController& m = *machine.Get();
    const ItemProduct& output = m.Row(recipe->idProduct);
    if (Image* icon = iconProduct.Get()) icon->sprite = IconSprite(output.icon).value_or(Sprite());
    if (Text* name = txtProduct.Get()) name->text = LanguageManager::ValueOr(output.idLanguage, output.name);

    for (size_t j = 0; j < recipe->itemMaterials.size() && j < listItemMaterial.size(); ++j) {
        GameObject* slot = listItemMaterial[j].Get();
        if (!slot) continue;
        const ItemMaterial& material = recipe->itemMaterials[j];
        slot->SetActive(true);
        if (Image* icon = Child<Image>(slot, 0))
            icon->sprite = IconSprite(m.Row(material.id).icon).value_or(Sprite());
        if (Text* count = Child<Text>(slot, 1)) {
            const int stock = PlayerPrefSave::GetTotalProduct(material.id);
            count->text = std::to_string(stock) + "/" + std::to_string(material.totalNeed);
            count->color = stock < material.totalNeed ? colorNotEnough : colorEnough;
        }
    }

    // Hiding only on a change keeps the current buttons from being switched off and on at each
    // refresh.
    if (recipe->status != tempStatus) HideButtons();
    switch (recipe->status) {
        case StatusMachine::none:
            SetActive(btnProduce, true);
            useGem = false;
            break;
        case StatusMachine::wait:
            SetActive(btnWait, true);
            useGem = false;
            break;
        case StatusMachine::inProduce: {
            // Recomputed from the remaining time at each refresh; PressUseGem charges this stored
            // figure, the one on the button.
            gemReduce = BaseFarm::GemPrice(recipe->timeCD);
            SetActive(btnInProduce, true);
            // Once pressed, the offer stays hidden until a refresh sees another status and clears
            // useGem.
            SetActive(btnUseGem, !useGem);
            if (Text* left = Child<Text>(btnInProduce.Get(), 1))
                left->text = CurrencyManager::ConvertTime(int(std::trunc(recipe->timeCD)));
            if (Text* price = Child<Text>(btnUseGem.Get(), 0)) price->text = std::to_string(gemReduce);
            // Before the collect mission a run is measured against the tutorial length, from it on
            // against the product's own.
            const float full = PlayerPrefSave::IdMissionCurrent() >= kMissionCollect
                                   ? output.timeProduce
                                   : MachineController::kTutorialRunSeconds;
            // 15 s left of 60 fills a quarter of the ring; the clamp holds a timeCD longer than
            // full at 1, and a zero length gives an empty ring.
            if (Image* ring = Child<Image>(btnInProduce.Get(), 0))
                ring->fillAmount = full > 0.f ? std::clamp(recipe->timeCD / full, 0.f, 1.f) : 0.f;
            break;
        }
        case StatusMachine::harvest:
            useGem = false;
            SetActive(btnHarvest, true);
            if (Image* done = iconComplete.Get()) done->gameObject()->SetActive(true);
            break;
    }
    tempStatus = recipe->status;
}

void ItemUIMachine::PressUseGem() {
    // Blocks a second press from paying again before the status changes.
    if (useGem) return;
    if (PlayerPrefSave::Gem() >= gemReduce) {
        UIController* ui = UIController::instance.Get();
        if (!ui) {
            Log::Warn("machine panel: no UIController to take the gems; the run goes on");
            // Returning before useGem is set leaves the offer open, since nothing was paid.
            return;
        }
        ui->ChangeGem(-gemReduce, true);
        if (MachineController* m = machine.Get()) m->UseGem();
    } else if (NotiManager* noti = NotiManager::instance.Get()) {
        noti->ShowNoti(LanguageManager::ValueOr(kTextFewGems, "Not enough gems!"));
    }
    // Reached with too few gems as well, so a refused press also withdraws the offer for this run.
    useGem = true;
    SetActive(btnUseGem, false);
}

}  // namespace hm
