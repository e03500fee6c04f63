/*
 * Fills the storage list once at start and refreshes it from the saved stock at every opening.
 * BuildList makes one hidden row per product, so a row's index in ListProduct is its product id,
 * and UpdateInfoProduct shows the rows whose stock is above zero. A row's sell button leads to
 * ShowInfoSell, which sets the chosen product and quantity; the quantity buttons change that
 * shared state and redraw through UpdateInfoSell, and Sell turns it into a stock and gold change.
 * Stock is read afresh from PlayerPrefSave at each step and not cached here.
 */
#include "game/ui/UIStorageHouse.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SoundId.h"
#include "game/services/AdManager.h"
#include "game/services/TenjinController.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIMain.h"

namespace hm {

namespace {

// Compared with >, so the first level with an interstitial is 4.
constexpr int kLevelInterstitial = 3;
constexpr int kIncomeGold = 0;

// Returns null for a null row or an index past its last child (with four children, index 4), so
// callers test the result before using it.
template <class T>
T* Child(GameObject* row, int index) {
    Transform* t = row ? row->transform() : nullptr;
    return t && index < t->childCount() ? t->GetChild(index)->GetComponent<T>() : nullptr;
}

void ShowFarmControls(bool show) {
    if (UIController* ui = UIController::instance.Get())
        if (UIMain* hud = ui->UIMain.Get()) hud->OnOffUIMachine(show);
}

}  // namespace

void UIStorageHouse::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void UIStorageHouse::Start() {
    dataManager = DataManager::instance;
    BuildList();
}

void UIStorageHouse::OnEnable() {
    listeners_.Add<EventID::OnShowUIStorage, &UIStorageHouse::OnShowUIStorage>(this);
    listeners_.Add<EventID::OnChangeLaguage, &UIStorageHouse::OnChangeLaguage>(this);
}

void UIStorageHouse::OnDisable() {
    listeners_.Clear();
}

// Appends to ListProduct without clearing it, so it must run only once, after Start has set
// dataManager.
void UIStorageHouse::BuildList() {
    const DataManager* data = dataManager.Get();
    if (!data || !Item.valid()) {
        Log::Warn("storage panel: ", data ? "no row template" : "no DataManager", "; the list stays empty");
        return;
    }
    LanguageManager* language = LanguageManager::instance.Get();
    const std::vector<ItemProduct>& rows = data->dataProduct.listProduct;
    for (size_t id = 0; id < rows.size(); ++id) {
        GameObject* row = Item.Instantiate(tfContent.Get());
        ListProduct.push_back(row);
        if (Text* label = Child<Text>(row, kRowName))
            label->text = language ? language->GetValueLanguage(rows[id].idLanguage) : rows[id].name;
        if (Image* image = Child<Image>(row, kRowIcon))
            image->sprite = IconSprite(rows[id].icon).value_or(Sprite());
        if (Button* sell = Child<Button>(row, kRowSell)) {
            sell->onClick.RemoveAllListeners();
            sell->onClick.AddListener(
                [show = WhileAlive<&UIStorageHouse::ShowInfoSell>(this), id = int(id)] { show(id); });
        }
        row->SetActive(false);
    }
}

void UIStorageHouse::OnChangeLaguage() {
    const DataManager* data = dataManager.Get();
    LanguageManager* language = LanguageManager::instance.Get();
    if (!data || !language) return;
    for (size_t id = 0; id < ListProduct.size() && id < data->dataProduct.listProduct.size(); ++id)
        if (Text* label = Child<Text>(ListProduct[id].Get(), kRowName))
            label->text = language->GetValueLanguage(data->dataProduct.listProduct[id].idLanguage);
}

void UIStorageHouse::UpdateInfoProduct(int id) {
    if (id < 0 || size_t(id) >= ListProduct.size()) return;
    GameObject* row = ListProduct[size_t(id)].Get();
    if (!row) return;
    const int stock = PlayerPrefSave::GetTotalProduct(id);
    // A product that is sold out loses its row but keeps its place in ListProduct, so ids stay
    // valid as indices.
    row->SetActive(stock > 0);
    if (stock > 0)
        if (Text* count = Child<Text>(row, kRowCount)) count->text = std::to_string(stock);
}

void UIStorageHouse::Open() {
    if (BaseUI* p = popup.Get()) p->ShowPopup(true);
    for (size_t id = 0; id < ListProduct.size(); ++id) UpdateInfoProduct(int(id));
    ShowFarmControls(false);
}

void UIStorageHouse::OnShowUIStorage(Transform* posZoom) {
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->ViewTarget(posZoom);
    TenjinController::CustomEvent("OpenStorage");
    Open();
}

void UIStorageHouse::ShowStorageOnUI() {
    Open();
}

// Runs the same way for both openings, so HideTarget is also called after ShowStorageOnUI, which
// never turned the camera.
void UIStorageHouse::OnCloseUIStorage() {
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->HideTarget();
    ShowFarmControls(true);
    if (PlayerPrefSave::LevelCurrent() > kLevelInterstitial)
        if (AdManager* ads = AdManager::Instance.Get()) ads->ShowInterstitial();
}

// An id outside the list, or no data, gives 0 instead of a read past the end.
float UIStorageHouse::Price(int id) const {
    const DataManager* data = dataManager.Get();
    if (!data || id < 0 || size_t(id) >= data->dataProduct.listProduct.size()) return 0.f;
    return data->dataProduct.listProduct[size_t(id)].price;
}

void UIStorageHouse::ShowInfoSell(int idProduct) {
    if (BaseUI* p = popupSell.Get()) p->ShowPopup(true);
    idProductChoose = idProduct;
    const DataManager* data = dataManager.Get();
    if (Image* image = icon.Get();
        image && data && idProduct >= 0 && size_t(idProduct) < data->dataProduct.listProduct.size())
        image->sprite = IconSprite(data->dataProduct.listProduct[size_t(idProduct)].icon).value_or(Sprite());
    const int stock = PlayerPrefSave::GetTotalProduct(idProduct);
    // Starts at half the stock, rounded down but at least 1: stock 7 gives 3, stock 1 gives 1.
    currentCount = stock < 2 ? 1 : stock / 2;
    UpdateInfoSell();
    Log::Debug("sell dialog for product ", idProduct);
}

// Clamps and then redraws, so the callers may leave currentCount out of range. With stock 7, price
// 10 and a count of 3 it shows 3, a price of 10 × 3 × 0.5 = 15, a bar filled to 3/7 and the text
// 3/7.
void UIStorageHouse::UpdateInfoSell() {
    const int stock = PlayerPrefSave::GetTotalProduct(idProductChoose);
    currentCount = currentCount < 1 ? 1 : std::min(currentCount, stock);
    if (Text* t = txtCount.Get()) t->text = std::to_string(currentCount);
    if (Text* t = txtPrice.Get()) {
        LanguageManager* language = LanguageManager::instance.Get();
        t->text = (language ? language->GetValueLanguage(kTextSalePrice) : std::string("Sale price")) + ": " +
                  CurrencyManager::Convert(double(Price(idProductChoose)) * currentCount * kSaleShare);
    }
    if (Image* fill = imgFill.Get()) fill->fillAmount = stock > 0 ? float(currentCount) / float(stock) : 0.f;
    if (Text* t = txtCountFill.Get()) t->text = std::to_string(currentCount) + "/" + std::to_string(stock);
}

// A step past either end is undone by the clamp in UpdateInfoSell: at 7 of 7, plus makes 8 and
// then 7 again; at 1, minus makes 0 and then 1.
void UIStorageHouse::BtnChangeCount(bool isPlus) {
    currentCount += isPlus ? 1 : -1;
    UpdateInfoSell();
}

void UIStorageHouse::BtnMax() {
    currentCount = PlayerPrefSave::GetTotalProduct(idProductChoose);
    UpdateInfoSell();
}

void UIStorageHouse::Sell() {
    if (BaseUI* p = popupSell.Get()) p->HidePopup(true);
    // The stock may have fallen since the dialog opened (an order, a customer): what is gone is
    // neither taken again nor paid for.
    const int count = std::min(currentCount, PlayerPrefSave::GetTotalProduct(idProductChoose));
    UIController* ui = UIController::instance.Get();
    // With nothing left in stock, or no UIController to book the change, neither product nor gold
    // moves.
    if (count > 0 && ui) {
        ui->ChangeProduct(idProductChoose, -count);
        // Must use the same formula as UpdateInfoSell, or the player is paid another sum than the
        // dialog showed.
        const double gold = double(Price(idProductChoose)) * count * kSaleShare;
        ui->ChangeGold(gold, true);
        if (EffectManager* fx = EffectManager::instance.Get()) fx->SpawnIncomeTextUI(kIncomeGold, gold);
        if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::Income);
    }
    // Rewrites the count in the list behind, or hides the row when this sale emptied the stock.
    UpdateInfoProduct(idProductChoose);
}

}  // namespace hm
