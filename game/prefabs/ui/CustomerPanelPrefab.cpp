/*
 * Builds the customer popup: a name, a row of product slots, the gold and experience reward, and
 * buttons to refuse or sell. The texts hold placeholders and the slots start inactive; their
 * pointers go to the UICustomer component on the root, which has the data to show. The close cross
 * calls UICustomer::Close.
 */
#include "game/prefabs/ui/CustomerPanelPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/CustomerPrefab.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UICustomer.h"

namespace hm {

namespace {

constexpr glm::vec2 kPanel{900.f, 860.f};
constexpr glm::vec2 kSlot{300.f, 230.f};
constexpr int kTextTitle = 39;
constexpr int kTextRefuse = 40;
constexpr char32_t kStar = 0x2B50;

// Keeps a slot for each line a customer's bubble can hold; raising the bubble's limit alone stops
// the build here.
static_assert(CustomerPanelPrefab::kSlots >= CustomerPrefab::kBubbleLines);

// Stops a graphic from catching presses and returns the same pointer, so it can wrap a creation
// call in place.
template <class T>
T* Passive(T* graphic) {
    graphic->raycastTarget = false;
    return graphic;
}

}  // namespace

GameObject* CustomerPanelPrefab::Build(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = UiStyle::PopupWindow(kName, parent, kPanel);
    popup.ui->isChangeControl = true;
    GameObject* object = popup.root->gameObject();
    auto* panel = object->AddComponent<UICustomer>();
    panel->popup = popup.ui;
    panel->colorEnough = UiStyle::kGreen;
    panel->colorNotEnough = UiStyle::kRed;
    Transform* p = popup.panel->transform();
    UiStyle::TitleRibbon(popup.panel, "Customer", kTextTitle);

    panel->txtName =
        Passive(UiStyle::Label("TxtName", p, {0.5f, 1.f}, {800.f, 80.f}, "", 52.f, {0.f, -140.f}));
    RectTransform* slots =
        UiFactory::CreateElement("Slots", p, {0.5f, 1.f}, {kPanel.x, kSlot.y}, {0.f, -250.f});
    for (int k = 0; k < kSlots; ++k) {
        // Centres the row for any number of slots, with a step of 300 + 30 = 330. Two slots would
        // stand at -165 and 165, three at -330, 0 and 330.
        const float x = (float(k) - 0.5f * float(kSlots - 1)) * (kSlot.x + 30.f);
        Image* slot =
            Passive(UiStyle::Inset("Slot" + std::to_string(k), slots, {0.5f, 0.5f}, kSlot, {x, 0.f}));
        Passive(
            UiStyle::Icon("Icon", slot->transform(), {0.5f, 0.5f}, {130.f, 130.f}, Sprite(), {0.f, 40.f}));
        Passive(UiStyle::Label("Stock", slot->transform(), {0.5f, 0.f}, {kSlot.x, 70.f}, "0/0", 50.f,
                               {0.f, 15.f}));
        // Hidden until needed, since an order may have fewer products than there are slots. The
        // list keeps them from left to right.
        slot->gameObject()->SetActive(false);
        panel->listProduct.push_back(slot->transform());
    }

    RectTransform* reward =
        UiFactory::CreateElement("Reward", p, {0.5f, 0.f}, {kPanel.x, 90.f}, {0.f, 270.f});
    Passive(UiStyle::Icon("Gold", reward, {0.5f, 0.5f}, {80.f, 80.f}, Sprite::Icon(UiStyle::Icons::Gold),
                          {-250.f, 0.f}));
    panel->txtCoin =
        Passive(UiStyle::Label("TxtCoin", reward, {0.5f, 0.5f}, {200.f, 80.f}, "0", 56.f, {-120.f, 0.f}));
    Passive(UiStyle::Icon("Exp", reward, {0.5f, 0.5f}, {80.f, 80.f}, Sprite::Icon(kStar), {80.f, 0.f}));
    panel->txtExp =
        Passive(UiStyle::Label("TxtExp", reward, {0.5f, 0.5f}, {200.f, 80.f}, "0", 56.f, {210.f, 0.f}));

    // The refuse and sell buttons get no press handler here; the panel receives their pointers.
    panel->btnRefuse = UiStyle::RefusalButton("BtnRefuse", p, {0.5f, 0.f}, {340.f, 130.f}, "Refuse",
                                              {-200.f, 120.f}, kTextRefuse);
    // The sell button's label is the panel's to write on each opening: "Sell" or "Not enough".
    panel->btnSell =
        UiStyle::PositiveButton("BtnSell", p, {0.5f, 0.f}, {340.f, 130.f}, "Sell", {200.f, 120.f});

    Button* close = UiStyle::CloseButton(popup);
    // Goes through the panel's own Close instead of hiding the popup directly, as the shop windows
    // do.
    UiStyle::OnClick<&UICustomer::Close>(close, panel);
    return object;
}

}  // namespace hm
