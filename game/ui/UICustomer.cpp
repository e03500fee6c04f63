/*
 * Fills the customer panel from the order of the customer being served and passes the player's
 * answer back to that customer. OnShowUICustomer opens the popup, writes the lines and pay,
 * rebinds both buttons, turns the camera and posts OnChangeMainUI with false. Close undoes this:
 * it tells the customer, drops the reference, hides the popup, releases the camera and posts true.
 * The buttons answer first and close afterwards.
 */
#include "game/ui/UICustomer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/CustomerController.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// Accepts a null transform and a missing child, giving null for both, so slots with fewer children
// are simply left unfilled.
template <class T>
T* Child(Transform* t, int index) {
    return t && index < t->childCount() ? t->GetChild(index)->GetComponent<T>() : nullptr;
}

}  // namespace

void UICustomer::Awake() {
    if (!popup) popup = GetComponent<BaseUI>();
}

void UICustomer::Start() {
    dataManager = DataManager::instance;
    if (Button* sell = btnSell.Get())
        if (Text* label = Child<Text>(sell->transform(), 0))
            label->text = LanguageManager::ValueOr(kTextSell, "Sell");
}

void UICustomer::OnEnable() {
    listeners_.Add<EventID::OnShowUICustomer, &UICustomer::OnShowUICustomer>(this);
}

void UICustomer::OnDisable() {
    listeners_.Clear();
}

void UICustomer::OnShowUICustomer(CustomerController* served) {
    if (!served) return;
    if (BaseUI* p = popup.Get()) p->ShowPopup(true);
    // Remembered for Close, which has to tell this customer that the panel went away.
    customer = served;
    const Oder& request = served->oder;
    if (Text* t = txtCoin.Get()) t->text = CurrencyManager::Convert(request.gold);
    if (Text* t = txtExp.Get()) t->text = CurrencyManager::Convert(request.exp);

    // Slots are reused, so a shorter order would otherwise still show lines of a longer one before
    // it.
    for (const Ref<Transform>& slot : listProduct)
        if (Transform* s = slot.Get()) s->gameObject()->SetActive(false);
    // Falls back to the instance when the event comes before Start has filled the field.
    const DataManager* data = dataManager.Get() ? dataManager.Get() : DataManager::instance.Get();
    bool covered = true;
    for (size_t k = 0; k < request.ProductNeed.size(); ++k) {
        const ItemOderNeed& line = request.ProductNeed[k];
        const int stock = PlayerPrefSave::GetTotalProduct(line.idProduct);
        // Worked out before the slot check, so a line without a slot on the panel still counts
        // towards the button's label.
        covered = covered && stock >= line.countNeed;
        Transform* slot = k < listProduct.size() ? listProduct[k].Get() : nullptr;
        if (!slot) continue;
        slot->gameObject()->SetActive(true);
        if (Image* icon = Child<Image>(slot, kSlotIcon);
            icon && data && line.idProduct >= 0 &&
            size_t(line.idProduct) < data->dataProduct.listProduct.size()) {
            icon->sprite =
                IconSprite(data->dataProduct.listProduct[size_t(line.idProduct)].icon).value_or(Sprite());
            icon->SetNativeSize();
        }
        // With 3 in stock and 5 needed the text is "3/5" in colorNotEnough; from 5 on it turns to
        // colorEnough.
        if (Text* t = Child<Text>(slot, kSlotText)) {
            t->text = std::to_string(stock) + "/" + std::to_string(line.countNeed);
            t->color = stock >= line.countNeed ? colorEnough : colorNotEnough;
        }
    }
    // Stock chooses only the label here; a press calls SellProduct in both cases.
    if (Button* sell = btnSell.Get())
        if (Text* label = Child<Text>(sell->transform(), 0))
            label->text = covered ? LanguageManager::ValueOr(kTextSell, "Sell")
                                  : LanguageManager::ValueOr(kTextNotEnough, "Not enough");

    // The buttons answer the customer now at the counter, and only once.
    const Ref<UICustomer> self(this);
    // The listeners outlive this call, so they hold Refs and check them: either the customer or
    // the panel may be gone by the time of a press.
    const Ref<CustomerController> who(served);
    if (Button* sell = btnSell.Get()) {
        // Drops the listeners bound for the previous customer, who would otherwise be answered
        // too.
        sell->onClick.RemoveAllListeners();
        sell->onClick.AddListener([self, who] {
            if (CustomerController* c = who.Get()) c->SellProduct();
            if (UICustomer* panel = self.Get()) panel->Close();
        });
    }
    if (Button* refuse = btnRefuse.Get()) {
        refuse->onClick.RemoveAllListeners();
        refuse->onClick.AddListener([self, who] {
            if (CustomerController* c = who.Get()) c->Refuse();
            if (UICustomer* panel = self.Get()) panel->Close();
        });
    }
    if (CameraOverview* camera = CameraOverview::instance.Get())
        camera->ViewTargetCustomer(served->transform());
    EventDispatcherExtension::PostEvent<EventID::OnChangeMainUI>(this, false);
    const CustomerName& name = served->nameChar;
    // English takes the eng name; every other language takes vni.
    if (Text* t = txtName.Get())
        t->text =
            (LanguageManager::CurrentLanguage() == LanguageManager::kEnglish ? name.eng : name.vni) + ":";
}

void UICustomer::Close() {
    if (CustomerController* c = customer.Get()) c->ClosePopup();
    // Cleared so that a second Close does not call ClosePopup on the same customer again.
    customer = nullptr;
    if (BaseUI* p = popup.Get()) p->HidePopup(true);
    if (CameraOverview* camera = CameraOverview::instance.Get()) camera->HideTargetCustomer();
    EventDispatcherExtension::PostEvent<EventID::OnChangeMainUI>(this, true);
}

}  // namespace hm
