/*
 * Draws random orders from the level's tables, shows them on cards and checks them against the
 * saved stock. Start fills the board, then puts the authored order at position 0 if it is still
 * due; level-ups add more orders. DrawLines takes products out of productUnlocked, so
 * UnlockedProducts has to run before each draw. New and redrawn orders are announced with
 * OnChangeProduct, whose handler here refreshes an open board and the HUD's order icon.
 */
#include "game/ui/UIOder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemOder.h"
#include "game/ui/UIMain.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

UIMain* Hud() {
    UIController* ui = UIController::instance.Get();
    return ui ? ui->UIMain.Get() : nullptr;
}

}  // namespace

void UIOder::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

// The data manager has to be taken first, since NewOder and SetFirstOder both return early without
// it.
void UIOder::Start() {
    dataManager = DataManager::instance;
    NewOder();
    if (PlayerPrefSave::FirstOder() == 0) SetFirstOder();
}

void UIOder::OnEnable() {
    listeners_.Add<EventID::OnLevelUp, &UIOder::NewOder>(this);
    listeners_.Add<EventID::OnShowUIOder, &UIOder::OnShowUIOder>(this);
    listeners_.Add<EventID::OnChangeProduct, &UIOder::OnChangeProduct>(this);
}

void UIOder::OnDisable() {
    listeners_.Clear();
}

// Ids are indices into the product table. The list is rebuilt from scratch because the previous
// draw erased its picks.
void UIOder::UnlockedProducts() {
    productUnlocked.clear();
    const DataManager* data = dataManager.Get();
    if (!data) return;
    const int level = PlayerPrefSave::LevelCurrent();
    const auto& products = data->dataProduct.listProduct;
    for (size_t id = 0; id < products.size(); ++id)
        if (products[id].levelUnlock <= level) productUnlocked.push_back(int(id));
}

// The weights need not add up to 100, since the draw runs over their sum. With weights 1 and 3, a
// draw of 0.5 takes the first id and a draw of 2 the second. Both loops add in the same order, so
// running ends at sum and a non-empty list gives a pick. If all weights are zero, the first id is
// taken.
int UIOder::idProductRandom(std::vector<int>& list) {
    const DataManager* data = dataManager.Get();
    if (!data) return 0;
    const auto& products = data->dataProduct.listProduct;
    auto weight = [&products](int id) {
        return id >= 0 && size_t(id) < products.size() ? products[size_t(id)].percent : 0.f;
    };
    float sum = 0.f;
    for (int id : list) sum += weight(id);
    const float r = std::uniform_real_distribution<float>(0.f, sum)(random_);
    float running = 0.f;
    for (auto it = list.begin(); it != list.end(); ++it) {
        running += weight(*it);
        if (r <= running) {
            const int id = *it;
            list.erase(it);
            return id;
        }
    }
    return 0;
}

// The order is emptied first, so a return for lack of data leaves it without lines or reward
// rather than with its old ones. The name is not touched, which is what lets a delivered order
// keep it.
void UIOder::DrawLines(Oder& oder, int position) {
    oder.ProductNeed.clear();
    oder.exp = 0;
    oder.gold = 0;
    const DataManager* data = dataManager.Get();
    if (!data || data->dataOders.empty()) return;
    // Level 1 reads row 0, and levels past the end of the table stay on its last row.
    const int row = std::clamp(PlayerPrefSave::LevelCurrent() - 1, 0, int(data->dataOders.size()) - 1);
    // Positions past the scale table use its last row: the board still fills.
    DataOder2 scale;
    if (!data->dataOders2.empty())
        scale = data->dataOders2[size_t(std::clamp(position, 0, int(data->dataOders2.size()) - 1))];
    const auto& products = data->dataProduct.listProduct;
    int sumExp = 0;
    float gold = 0.f;
    for (const float chance : data->dataOders[size_t(row)].percentProduct) {
        // The draw is a whole number from 0 to 99, so a chance of 30 passes on 0 to 29, 100 passes
        // every time and 0 never. Each entry is tried separately, so an order may end with fewer
        // lines than the row has entries.
        if (!(chance > float(std::uniform_int_distribution<int>(0, 99)(random_)))) continue;
        const float d = std::uniform_real_distribution<float>(0.5f, 1.f)(random_);
        // The pick leaves the list, so the next line gets another product; once the list is empty,
        // product 0 is used.
        const int id = idProductRandom(productUnlocked);
        const ItemProduct product = size_t(id) < products.size() ? products[size_t(id)] : ItemProduct{};
        // Kept at 1 or more because the experience below divides by it.
        const int quantity = std::max(product.Quantity, 1);
        float q = float(quantity * scale.Mutiplier) / product.timeProduce;
        // Nothing over no time (a broken row) asks for the floor; a zero time alone hits the cap.
        if (std::isnan(q)) q = 1.f;
        // Must follow the NaN check, since clamp passes NaN through. The bounds also turn an
        // infinite value into 1000 before the conversion to int. With quantity 2, multiplier 30
        // and time 10, q is 6; a d of 0.75 then asks for 4.5, rounded up to 5.
        q = std::clamp(q, 1.f, float(kMaxQuantity));
        ItemOderNeed line;
        line.idProduct = id;
        line.countNeed = int(std::ceil(d * q));
        // The same d lowers both the count and the experience. For 5 pieces with scale.exp 4,
        // quantity 2 and d 0.75, this is 0.75 * 10 * 1.5 = 11.25, rounded up to 12. Gold is the
        // plain price of the pieces asked for.
        sumExp += int(std::ceil(d * (scale.exp / float(quantity) * float(line.countNeed)) * kExpBonus));
        gold += product.price * float(line.countNeed);
        oder.ProductNeed.push_back(line);
    }
    oder.exp = float(sumExp);
    oder.gold = gold;
}

void UIOder::NewOder() {
    const DataManager* data = dataManager.Get();
    if (!data || data->dataOders.empty()) {
        Log::Warn("order board: ", data ? "the order table is empty" : "no DataManager", "; no orders");
        return;
    }
    const int row = std::clamp(PlayerPrefSave::LevelCurrent() - 1, 0, int(data->dataOders.size()) - 1);
    // Only missing orders are added: with 2 on the board and a count of 3, one is drawn as "oder
    // 2". A lower count removes nothing.
    while (int(oders.size()) < data->dataOders[size_t(row)].CountOder) {
        const int i = int(oders.size());
        UnlockedProducts();
        Oder oder;
        oder.nameOder = "oder " + std::to_string(i);
        DrawLines(oder, i);
        oders.push_back(std::move(oder));
    }
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
}

void UIOder::NewValueForItemOder(Oder& oder) {
    UnlockedProducts();
    const int position = PositionOf(oder);
    DrawLines(oder, std::max(position, 0));
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
}

// Compares addresses, not contents, so the argument has to be the element of oders itself; a copy
// gives -1. Adding an order can move the elements and leave older references stale.
int UIOder::PositionOf(const Oder& oder) const {
    for (size_t k = 0; k < oders.size(); ++k)
        if (&oders[k] == &oder) return int(k);
    return -1;
}

// The lines come from the authored order, but the gold is worked out from the constants: with
// prices 5 for product 8 and 20 for product 10 it is 6 * 5 + 20 = 50. Changing the authored lines
// therefore does not change the gold.
void UIOder::SetFirstOder() {
    const DataManager* data = dataManager.Get();
    if (!data) return;
    Oder first = data->FirstOder;
    const auto& products = data->dataProduct.listProduct;
    auto price = [&products](int id) {
        return size_t(id) < products.size() ? products[size_t(id)].price : 0.f;
    };
    first.nameOder = "oder 0";
    first.exp = float(kFirstOderExp);
    first.gold = float(kFirstOderEggCount) * price(kFirstOderEgg) + price(kFirstOderExtra);
    if (oders.empty())
        oders.push_back(std::move(first));
    else
        oders[0] = std::move(first);
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
}

bool UIOder::IsComplete(const Oder& oder) {
    return std::all_of(oder.ProductNeed.begin(), oder.ProductNeed.end(), [](const ItemOderNeed& line) {
        return PlayerPrefSave::GetTotalProduct(line.idProduct) >= line.countNeed;
    });
}

bool UIOder::AnyComplete() const {
    return std::any_of(oders.begin(), oders.end(), [](const Oder& o) { return IsComplete(o); });
}

// Common to both ways of opening; only OnShowUIOder turns the camera first.
void UIOder::Open() {
    if (BaseUI* p = popup.Get()) p->ShowPopup(true);
    SetUIOder();
    if (UIMain* hud = Hud()) hud->OnOffUIMachine(false);
}

void UIOder::OnShowUIOder(Transform* posZoom) {
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->ViewTarget(posZoom);
    Open();
}

void UIOder::ShowOderOnUI() {
    Open();
}

void UIOder::SetUIOder() {
    if (oders.size() > listItemOder.size())
        Log::Warn("order board: ", oders.size(), " orders but only ", listItemOder.size(), " cards");
    for (size_t k = 0; k < listItemOder.size(); ++k) {
        ItemOder* card = listItemOder[k].Get();
        if (!card) continue;
        // Only cards whose state changes are switched: switching a card off would stop its
        // countdown.
        const bool shown = k < oders.size();
        if (card->gameObject()->activeSelf() != shown) card->gameObject()->SetActive(shown);
        if (!shown) continue;
        card->UIOder = this;
        card->position = int(k);
        // A card still counting down shows its successor only when the count ends.
        if (!card->CountingDown()) card->SetInfo(oders[k]);
    }
}

// The board's own posts arrive here too. The icon is updated even while the panel is closed, so it
// can announce an order that has become deliverable.
void UIOder::OnChangeProduct() {
    // An open board shows the stock as it changes, so a card never offers what is gone.
    if (const BaseUI* p = popup.Get(); p && p->IsShown()) SetUIOder();
    if (UIMain* hud = Hud())
        if (GameObject* icon = hud->iconNotiOder.Get()) icon->SetActive(AnyComplete());
}

// Farm controls return from mission 9 on, and an interstitial is asked for from level 4 on.
void UIOder::OncloseUIOder() {
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->HideTarget();
    if (PlayerPrefSave::IdMissionCurrent() > kLastTutorialMission)
        if (UIMain* hud = Hud()) hud->OnOffUIMachine(true);
    if (PlayerPrefSave::LevelCurrent() > kLevelInterstitial)
        if (AdManager* ads = AdManager::Instance.Get()) ads->ShowInterstitial();
}

}  // namespace hm
