/*
 * Builds the machine window: the shared popup with a title ribbon, a close button and a fixed
 * number of recipe rows. BuildRow puts the controls for every state of a recipe into one row,
 * several of them in the same place, and stores them on the row's ItemUIMachine; nothing here
 * picks which of them is seen. Build collects the rows, from top to bottom, in the UIMachine on
 * the root. They start inactive, so a row appears only once it is activated.
 */
#include "game/prefabs/ui/MachinePanelPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/farm/MachineController.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemUIMachine.h"
#include "game/ui/UIMachine.h"

namespace hm {

namespace {

constexpr glm::vec2 kPanel{1000.f, 1500.f};
constexpr glm::vec2 kRow{920.f, 300.f};
// Rows are 300 + 18 = 318 units apart, so the four tops lie at -130, -448, -766 and -1084. The
// last row ends at 1384 of the panel's 1500 units; a fifth would end at 1702, so more rows also
// need a taller panel.
constexpr float kRowTop = -130.f;
constexpr float kRowGap = 18.f;
constexpr int kTextProduce = 23;
constexpr int kTextCollect = 22;
constexpr glm::vec2 kButton{250.f, 120.f};
constexpr glm::vec2 kButtonAt{-140.f, -30.f};

// Each recipe of a machine needs a row of its own, so raising kMaxRecipes above kRows stops the
// build here.
static_assert(MachinePanelPrefab::kRows >= MachineController::kMaxRecipes);

// Sets the pivot and turns touches off, then returns the image so that the call can wrap its
// creation.
Image* Pivoted(Image* image, glm::vec2 pivot) {
    image->rectTransform()->SetPivot(pivot);
    image->raycastTarget = false;
    return image;
}

// Makes the row for a zero-based index and returns its component, filled with the row's controls
// but with no recipe yet. The popup is passed on so that the row can reach the window it belongs
// to.
ItemUIMachine* BuildRow(Transform* parent, int index, BaseUI* popup) {
    Image* row = UiStyle::Inset("Row" + std::to_string(index), parent, {0.5f, 1.f}, kRow,
                                {0.f, kRowTop - index * (kRow.y + kRowGap)});
    row->rectTransform()->SetPivot({0.5f, 1.f});
    row->raycastTarget = false;
    auto* item = row->gameObject()->AddComponent<ItemUIMachine>();
    item->popupMachine = popup;
    item->colorEnough = UiStyle::kInk;
    item->colorNotEnough = UiStyle::kRed;

    // A fully transparent image the size of the row. It draws nothing and serves as the parent of
    // the unlocked view, so that objUnlock switches that view as a whole.
    Image* unlock =
        UiFactory::CreateImage("Unlock", row->transform(), {0.5f, 0.5f}, kRow, {0.f, 0.f}, glm::vec4(0.f));
    unlock->raycastTarget = false;
    Transform* u = unlock->transform();
    Image* well = Pivoted(
        UiFactory::CreateImage("IconWell", u, {0.f, 0.5f}, {200.f, 200.f}, {20.f, 10.f}, UiStyle::kCream),
        {0.f, 0.5f});
    well->cornerRadius = 30.f;
    item->iconProduct = UiStyle::Icon("Icon", well->transform(), {0.5f, 0.5f}, {160.f, 160.f}, Sprite());
    item->iconComplete = UiStyle::Icon("Done", well->transform(), {1.f, 0.f}, {80.f, 80.f},
                                       Sprite::Shape(SpriteShape::Check), {-10.f, 10.f});
    item->iconComplete->color = UiStyle::kGreen;
    Text* name = UiStyle::Label("Name", u, {0.f, 1.f}, {420.f, 70.f}, "", 46.f, {240.f, -20.f});
    name->rectTransform()->SetPivot({0.f, 1.f});
    item->txtProduct = name;
    // Slots are 110 wide and 118 apart, starting at 240, 358 and 476. The last ends at 586 of the
    // row's 920 units, which leaves the right side to the buttons. In each slot the icon is child
    // 0 and the stock text child 1.
    for (int j = 0; j < MachinePanelPrefab::kMaterialSlots; ++j) {
        Image* slot = Pivoted(
            UiFactory::CreateImage("Material" + std::to_string(j), u, {0.f, 0.f}, {110.f, 170.f},
                                   {240.f + j * 118.f, 20.f}, UiStyle::Darker(UiStyle::kInset, 0.92f)),
            {0.f, 0.f});
        slot->cornerRadius = 20.f;
        UiStyle::Icon("Icon", slot->transform(), {0.5f, 1.f}, {84.f, 84.f}, Sprite(), {0.f, -50.f});
        UiStyle::Label("Stock", slot->transform(), {0.5f, 0.f}, {120.f, 50.f}, "0/0", 38.f, {0.f, 30.f});
        item->listItemMaterial.push_back(slot->gameObject());
    }

    // Produce, wait and collect share kButtonAt, and the running button lies close to it, so they
    // overlap if more than one is active.
    item->btnProduce =
        UiStyle::MainButton("BtnProduce", u, {1.f, 0.5f}, kButton, "Produce", kButtonAt, kTextProduce);
    Button* wait = UiStyle::RoundButton("BtnWait", u, {1.f, 0.5f}, 140.f, UiStyle::kGrey,
                                        Sprite::Icon(UiStyle::Icons::Stopwatch), kButtonAt);
    // The wait and running buttons only display a state, so they take no presses.
    wait->interactable = false;
    item->btnWait = wait;
    Button* running = UiStyle::RoundButton("BtnInProduce", u, {1.f, 0.5f}, 150.f, UiStyle::kBlue, Sprite(),
                                           {kButtonAt.x + 40.f, 40.f});
    // The button's own icon, its child 0, is turned into the timer: a yellow disc filled as a
    // sector from the top. This depends on RoundButton making the icon its first child. The time
    // text is added afterwards and so lies over the disc.
    if (Image* ring = running->transform()->GetChild(0)->GetComponent<Image>()) {
        ring->sprite = Sprite::Shape(SpriteShape::Circle);
        ring->rectTransform()->SetSizeDelta({130.f, 130.f});
        ring->color = UiStyle::kYellow;
        ring->fillMethod = FillMethod::Radial360;
        ring->fillOrigin = FillOrigin::Top;
    }
    UiStyle::Number("TimeLeft", running->transform(), {0.5f, 0.5f}, {220.f, 60.f}, "", 36.f);
    running->interactable = false;
    item->btnInProduce = running;
    Button* gem =
        UiStyle::PositiveButton("BtnUseGem", u, {1.f, 0.5f}, {200.f, 90.f}, "0", {kButtonAt.x + 40.f, -90.f});
    UiStyle::Icon("Gem", gem->transform(), {0.f, 0.5f}, {60.f, 60.f}, Sprite::Icon(UiStyle::Icons::Gem),
                  {20.f, 0.f})
        ->rectTransform()
        ->SetPivot({0.f, 0.5f});
    item->btnUseGem = gem;
    item->btnHarvest =
        UiStyle::PositiveButton("BtnHarvest", u, {1.f, 0.5f}, kButton, "Collect", kButtonAt, kTextCollect);
    item->objUnlock = unlock->gameObject();

    // Made after the unlocked view and just as large, the locked view lies over it. Each has its
    // own object on the item, to be switched separately.
    Image* lock = UiFactory::CreateImage("Lock", row->transform(), {0.5f, 0.5f}, kRow, {0.f, 0.f},
                                         UiStyle::Darker(UiStyle::kGrey, 1.1f));
    lock->cornerRadius = 24.f;
    lock->raycastTarget = false;
    Image* lockIcon =
        UiStyle::Icon("Icon", lock->transform(), {0.f, 0.5f}, {160.f, 160.f}, Sprite(), {40.f, 0.f});
    lockIcon->rectTransform()->SetPivot({0.f, 0.5f});
    // The dark tint dims whatever product picture is set later.
    lockIcon->color = glm::vec4(0.35f, 0.35f, 0.35f, 1.f);
    item->iconProductLock = lockIcon;
    Text* hint =
        UiStyle::Number("Hint", lock->transform(), {0.f, 0.5f}, {600.f, 80.f}, "", 50.f, {260.f, 0.f});
    hint->rectTransform()->SetPivot({0.f, 0.5f});
    item->txtInfoUnlock = hint;
    item->objLock = lock->gameObject();
    row->gameObject()->SetActive(false);
    return item;
}

}  // namespace

GameObject* MachinePanelPrefab::Build(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = UiStyle::PopupWindow(kName, parent, kPanel);
    popup.ui->isChangeControl = true;
    GameObject* object = popup.root->gameObject();
    auto* panel = object->AddComponent<UIMachine>();
    panel->popup = popup.ui;
    panel->txtTitle = UiStyle::TitleRibbon(popup.panel, "");  // the machine's name, set on opening
    // A row's index in ListProduce is also its place in the panel, counted from the top.
    for (int i = 0; i < kRows; ++i)
        panel->ListProduce.push_back(BuildRow(popup.panel->transform(), i, popup.ui));
    Button* close = UiStyle::CloseButton(popup);
    const Ref<UIMachine> self(panel);
    const Ref<BaseUI> ui(popup.ui);
    // The popup is told to hide first, then the machine panel to close. Each Ref is tested on its
    // own, so a missing one does not hold up the other.
    close->onClick.AddListener([self, ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
        if (UIMachine* m = self.Get()) m->Close();
    });
    return object;
}

}  // namespace hm
