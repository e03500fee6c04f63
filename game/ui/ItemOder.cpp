/*
 * Fills one order card from an Oder and handles its claim: SetInfo copies the order and draws
 * stock, reward and button look, and btnClAIM takes the products, pays, asks the board for a
 * successor and starts Countdown. The board's list is the authority, indexed by position, so
 * claiming and the end of the count both reread the order there. timeTemp is shared between the
 * claim, which resets it, ShowTime, which prints it, and Countdown, which lowers it.
 */
#include "game/ui/ItemOder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageMission.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/presentation/SoundId.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIOder.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// Children are found by position, so reordering them in the prefab changes what gets filled; a
// missing slot or child yields null, which the callers skip.
template <class T>
T* Child(Transform* slot, int index) {
    return slot && index < slot->childCount() ? slot->GetChild(index)->GetComponent<T>() : nullptr;
}

}  // namespace

void ItemOder::Start() {
    if (Button* b = btnClaim.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(WhileAlive<&ItemOder::btnClAIM>(this));
    }
}

void ItemOder::OnDestroy() {
    StopCoroutine(countdown_);
}

void ItemOder::SetInfo(const Oder& shown) {
    oder = shown;
    exp = 0;
    gem = 0;
    // The slots are switched off first, since a reused card may have shown an order with more
    // lines.
    for (const Ref<Transform>& slot : listItemProducts)
        if (Transform* s = slot.Get()) s->gameObject()->SetActive(false);
    const DataManager* data = DataManager::instance.Get();
    for (size_t k = 0; k < oder.ProductNeed.size() && k < listItemProducts.size(); ++k) {
        Transform* slot = listItemProducts[k].Get();
        if (!slot) continue;
        slot->gameObject()->SetActive(true);
        const ItemOderNeed& line = oder.ProductNeed[k];
        // A negative id turns into a huge size_t and fails the range test, leaving the icon as it
        // was.
        if (Image* icon = Child<Image>(slot, kSlotIcon);
            icon && data && size_t(line.idProduct) < data->dataProduct.listProduct.size()) {
            icon->sprite =
                IconSprite(data->dataProduct.listProduct[size_t(line.idProduct)].icon).value_or(Sprite());
            icon->SetNativeSize();
        }
        if (Text* t = Child<Text>(slot, kSlotText)) {
            const int stock = PlayerPrefSave::GetTotalProduct(line.idProduct);
            // Stock 3 against a need of 5 reads 3/5 in colorNotEnough; 5/5 already counts as
            // enough.
            t->text = std::to_string(stock) + "/" + std::to_string(line.countNeed);
            t->color = stock >= line.countNeed ? colorEnough : colorNotEnough;
        }
    }
    if (Text* t = txtGold.Get()) t->text = CurrencyManager::Convert(oder.gold);
    if (Text* t = txtExp.Get()) t->text = CurrencyManager::Convert(oder.exp);
    // CheckCompleteOder reads the stored copy, so oder must be assigned before this.
    if (Image* look = imgClaim.Get()) look->sprite = CheckCompleteOder() ? spr_enough : spr_notEnough;
}

bool ItemOder::CheckCompleteOder() const {
    return UIOder::IsComplete(oder);
}

void ItemOder::btnClAIM() {
    ::hm::UIOder* board = UIOder.Get();
    // During the countdown the card still shows the delivered order; what is claimed is the one
    // now in its place.
    if (board && position >= 0 && size_t(position) < board->oders.size())
        oder = board->oders[size_t(position)];
    if (!CheckCompleteOder()) {
        if (NotiManager* noti = NotiManager::instance.Get())
            noti->ShowNoti(LanguageManager::ValueOr(kTextNotEnough, "Not enough products!"));
        if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::Click);
        return;
    }
    // A copy keeps the amounts fixed, should one of the calls below refill the card and replace
    // oder.
    const Oder paid = oder;
    UIController* ui = UIController::instance.Get();
    if (ui) {
        for (const ItemOderNeed& line : paid.ProductNeed) ui->ChangeProduct(line.idProduct, -line.countNeed);
        ui->ChangeGold(paid.gold, true);
    }
    EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, paid.exp);
    timeTemp = timeWait;
    if (GameObject* overlay = objNextOder.Get()) overlay->SetActive(true);
    // Counting before the successor is drawn, so that an open board leaves the card to its count.
    StopCoroutine(countdown_);
    // The old count is stopped first because an order can be claimed during a countdown; two loops
    // would both lower timeTemp and finish early.
    countdown_ = StartCoroutine(Countdown());
    if (board && position >= 0 && size_t(position) < board->oders.size())
        board->NewValueForItemOder(board->oders[size_t(position)]);
    ShowTime();
    if (EffectManager* fx = EffectManager::instance.Get()) {
        fx->SpawnIncomeTextUI(kIncomeGold, paid.gold);
        fx->SpawnIncomeUI(kIncomeExp, kExpParticles);
    }
    PlayerPrefSave::SetFirstOder(1);
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::Income);
    // Tested before the mission event goes out, so a listener that advances the mission cannot
    // change the answer.
    if (PlayerPrefSave::IdMissionCurrent() == kMissionOder && board)
        if (BaseUI* p = board->popup.Get()) p->HidePopup(true);
    EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this, MessageMission{kMissionOder, 1});
}

void ItemOder::ShowTime() {
    GameObject* overlay = objNextOder.Get();
    if (!overlay) return;
    if (Text* t = Child<Text>(overlay->transform(), kNextOderText))
        t->text = LanguageManager::ValueOr(kTextNextOder, "Next order in") + " " +
                  CurrencyManager::ConvertTime(timeTemp);
}

Routine ItemOder::Countdown() {
    for (;;) {
        co_await WaitSeconds(1.f);
        ShowTime();
        // With timeTemp 5 the loop waits five times and leaves 0; a start of 0 or 1 still waits
        // one second.
        const bool last = timeTemp <= 1;
        --timeTemp;
        if (last) break;
    }
    // The successor is drawn before the overlay comes off, so the delivered order does not
    // reappear. A negative position fails the unsigned comparison.
    if (::hm::UIOder* board = UIOder.Get(); board && size_t(position) < board->oders.size())
        SetInfo(board->oders[size_t(position)]);
    if (GameObject* overlay = objNextOder.Get()) overlay->SetActive(false);
}

}  // namespace hm
