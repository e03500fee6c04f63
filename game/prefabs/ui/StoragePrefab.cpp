/*
 * Builds the storage popup with its sell dialog, the list row and the buy-more popup, and adds
 * them to the canvas. The storage panel and the sell dialog share one UIStorageHouse: it sits on
 * the storage root, and BuildSellDialog fills in its dialog fields and sends the dialog's buttons
 * to it. Rows are not created here; the panel gets a template for them and the content transform
 * to put them in. AddStorageInterface instantiates the popups together with the tree panel and
 * connects the HUD's storehouse button.
 */
#include "game/prefabs/ui/StoragePrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/TreePanelPrefab.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIBuyMoreProduct.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIStorageHouse.h"

namespace hm {

namespace {

constexpr glm::vec2 kStoragePanel{900.f, 1360.f};
constexpr glm::vec2 kRowSize{800.f, 150.f};

// The sell dialog; returns its BaseUI and fills the dialog's references on the panel.
BaseUI* BuildSellDialog(Transform* parent, UIStorageHouse* storage) {
    // The dialog gets the same parent as the storage popup, so it is a sibling with its own BaseUI
    // and can be shown or hidden separately.
    UiStyle::Popup popup = UiStyle::PopupWindow(StoragePrefab::kSell, parent, {760.f, 1000.f});
    popup.ui->isChangeControl = true;
    Transform* panel = popup.panel->transform();
    UiStyle::TitleRibbon(popup.panel, "Sell", 43);
    Image* well = UiStyle::Inset("IconWell", panel, {0.5f, 1.f}, {240.f, 240.f}, {0.f, -110.f});
    well->raycastTarget = false;
    Image* icon = UiStyle::Icon("Icon", well->transform(), {0.5f, 0.5f}, {190.f, 190.f}, Sprite());

    // The chosen share of the stock: a bar with "chosen/stock" over it.
    Image* track = UiFactory::CreateImage("Bar", panel, {0.5f, 1.f}, {600.f, 60.f}, {0.f, -380.f},
                                          UiStyle::Darker(UiStyle::kInset, 0.85f));
    track->cornerRadius = 30.f;
    // The fill has the full size of the track and is cut horizontally from the left, so a changed
    // share needs a new fill amount and no resizing. As a child of the track it moves along with
    // it.
    Image* fill = UiFactory::CreateImage("Fill", track->transform(), {0.5f, 0.5f}, {600.f, 60.f}, {0.f, 0.f},
                                         UiStyle::kGreen);
    fill->cornerRadius = 30.f;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::Left;
    Text* countFill =
        UiStyle::Number("CountFill", track->transform(), {0.5f, 0.5f}, {560.f, 56.f}, "1/1", 40.f);

    // Created with an empty sprite; the minus sign is a text child instead, and the plus button
    // works the same way.
    Button* minus = UiStyle::RoundButton("BtnMinus", panel, {0.5f, 1.f}, 110.f, UiStyle::kRed, Sprite(),
                                         {-200.f, -470.f});
    UiStyle::Number("Sign", minus->transform(), {0.5f, 0.5f}, {100.f, 100.f}, "-", 80.f, {0.f, 6.f});
    Text* count = UiStyle::Label("Count", panel, {0.5f, 1.f}, {200.f, 100.f}, "1", 80.f, {0.f, -475.f});
    Button* plus = UiStyle::RoundButton("BtnPlus", panel, {0.5f, 1.f}, 110.f, UiStyle::kGreen, Sprite(),
                                        {200.f, -470.f});
    UiStyle::Number("Sign", plus->transform(), {0.5f, 0.5f}, {100.f, 100.f}, "+", 80.f, {0.f, 6.f});
    Button* max = UiStyle::MainButton("BtnMax", panel, {0.5f, 1.f}, {200.f, 90.f}, "MAX", {0.f, -610.f}, 165);
    Text* price =
        UiStyle::Label("Price", panel, {0.5f, 0.f}, {680.f, 60.f}, "Sale price", 42.f, {0.f, 200.f}, 44);
    Button* sell =
        UiStyle::PositiveButton("BtnSell", panel, {0.5f, 0.f}, {420.f, 130.f}, "Sell", {0.f, 50.f}, 43);
    Button* close = UiStyle::CloseButton(popup);

    const Ref<UIStorageHouse> self(storage);
    const Ref<BaseUI> ui(popup.ui);
    // A lambda is needed here because BtnChangeCount takes the direction as an argument: false for
    // minus, true for plus. The buttons below call methods without arguments and can use OnClick.
    minus->onClick.AddListener([self] {
        if (UIStorageHouse* s = self.Get()) s->BtnChangeCount(false);
    });
    plus->onClick.AddListener([self] {
        if (UIStorageHouse* s = self.Get()) s->BtnChangeCount(true);
    });
    UiStyle::OnClick<&UIStorageHouse::BtnMax>(max, storage);
    UiStyle::OnClick<&UIStorageHouse::Sell>(sell, storage);
    // Closing the dialog hides just this popup; the storage panel is not told.
    close->onClick.AddListener([ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
    });
    storage->imgFill = fill;
    storage->icon = icon;
    storage->txtCount = count;
    storage->txtPrice = price;
    storage->txtCountFill = countFill;
    return popup.ui;
}

}  // namespace

GameObject* StoragePrefab::BuildRow(const Template& /*placement*/, Transform* parent) {
    Image* row = UiStyle::Inset(kRow, parent, {0.5f, 1.f}, kRowSize);
    row->raycastTarget = false;
    Image* well = UiFactory::CreateImage("IconWell", row->transform(), {0.f, 0.5f}, {126.f, 126.f},
                                         {14.f, 0.f}, UiStyle::kCream);
    well->cornerRadius = 24.f;
    well->raycastTarget = false;
    // With the pivot at the left edge, x offsets count from the row's left side. The well spans 14
    // to 140 and the icon 25 to 129, so both are centred on 77 although the icon is a child of the
    // row and not of the well. The name starts at 160, clear of both.
    well->rectTransform()->SetPivot({0.f, 0.5f});
    Text* name = UiStyle::Label("Name", row->transform(), {0.f, 0.5f}, {270.f, 70.f}, "", 44.f, {160.f, 0.f});
    name->rectTransform()->SetPivot({0.f, 0.5f});
    name->raycastTarget = false;
    // Created after the well, so that it is drawn over it.
    Image* icon = UiStyle::Icon("Icon", row->transform(), {0.f, 0.5f}, {104.f, 104.f}, Sprite(), {25.f, 0.f});
    icon->rectTransform()->SetPivot({0.f, 0.5f});
    Text* count =
        UiStyle::Number("Count", row->transform(), {1.f, 0.5f}, {140.f, 80.f}, "0", 60.f, {-290.f, 0.f});
    count->raycastTarget = false;
    // No listener is attached here, since the row does not know which product it will stand for.
    UiStyle::MainButton("BtnSell", row->transform(), {1.f, 0.5f}, {190.f, 100.f}, "Sell", {-110.f, 0.f}, 43);
    return row->gameObject();
}

GameObject* StoragePrefab::BuildStorage(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = UiStyle::PopupWindow(kStorage, parent, kStoragePanel);
    popup.ui->isChangeControl = true;
    GameObject* object = popup.root->gameObject();
    auto* storage = object->AddComponent<UIStorageHouse>();
    storage->popup = popup.ui;
    UiStyle::TitleRibbon(popup.panel, "Storage", 14);
    Image* well =
        UiStyle::Inset("List", popup.panel->transform(), {0.5f, 0.5f}, {840.f, 1180.f}, {0.f, -40.f});
    ScrollRect* list =
        UiFactory::CreateScrollList("Rows", well->transform(), {0.5f, 0.5f}, {820.f, 1150.f}, 14.f);
    storage->tfContent = list->content.Get();
    // Kept as a template, so that a row can be made for a product when the list is filled.
    storage->Item = Template(kRow, &StoragePrefab::BuildRow);
    Button* close = UiStyle::CloseButton(popup);
    const Ref<UIStorageHouse> self(storage);
    const Ref<BaseUI> ui(popup.ui);
    // Hides the popup first, then tells the storage panel that it was closed. Each reference is
    // tested on its own.
    close->onClick.AddListener([self, ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
        if (UIStorageHouse* s = self.Get()) s->OnCloseUIStorage();
    });
    // Needs the finished UIStorageHouse, whose fields it fills. Built after the storage popup
    // under the same parent, the dialog comes later among the siblings and so lies above it.
    storage->popupSell = BuildSellDialog(parent, storage);
    return object;
}

GameObject* StoragePrefab::BuildBuyMore(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = UiStyle::PopupWindow(kBuyMore, parent, {760.f, 860.f});
    popup.ui->isChangeControl = true;
    GameObject* object = popup.root->gameObject();
    Transform* panel = popup.panel->transform();
    UiStyle::TitleRibbon(popup.panel, "Buy more", 28);
    UiStyle::Label("Need", panel, {0.5f, 1.f}, {680.f, 70.f}, "Not enough products!", 46.f, {0.f, -110.f},
                   36);
    Image* well = UiStyle::Inset("IconWell", panel, {0.5f, 1.f}, {280.f, 280.f}, {0.f, -200.f});
    well->raycastTarget = false;
    Image* icon = UiStyle::Icon("Icon", well->transform(), {0.5f, 0.5f}, {210.f, 210.f}, Sprite());
    Text* count =
        UiStyle::Number("Count", well->transform(), {1.f, 0.f}, {160.f, 90.f}, "+0", 64.f, {-10.f, 10.f});
    // Pivot and anchor are both the lower right corner, so the count sits 10 in from the right and
    // bottom edges of the well whatever its size.
    count->rectTransform()->SetPivot({1.f, 0.f});

    // The two offers stand side by side: 300 wide and centred at -170 and 170, they span -320 to
    // -20 and 20 to 320, with 40 between them.
    Button* gem = UiStyle::PositiveButton("BtnGem", panel, {0.5f, 0.f}, {300.f, 140.f}, "", {-170.f, 60.f});
    UiStyle::Icon("Gem", gem->transform(), {0.f, 0.5f}, {80.f, 80.f}, Sprite::Icon(UiStyle::Icons::Gem),
                  {30.f, 0.f})
        ->rectTransform()
        ->SetPivot({0.f, 0.5f});
    Text* price =
        UiStyle::Number("Price", gem->transform(), {1.f, 0.5f}, {170.f, 90.f}, "0", 60.f, {-30.f, 0.f});
    price->rectTransform()->SetPivot({1.f, 0.5f});
    Button* ads = UiStyle::MainButton("BtnAds", panel, {0.5f, 0.f}, {300.f, 140.f}, "", {170.f, 60.f});
    UiStyle::Icon("Video", ads->transform(), {0.5f, 0.5f}, {96.f, 96.f}, Sprite::Icon(UiStyle::Icons::Video));
    Button* close = UiStyle::CloseButton(popup);
    const Ref<BaseUI> ui(popup.ui);
    close->onClick.AddListener([ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
    });

    // Added once the widgets exist and then given references to them. The gem and video buttons
    // get no listener in this function, unlike the close button; they are passed on through btnGem
    // and btnAds.
    auto* buyMore = object->AddComponent<UIBuyMoreProduct>();
    buyMore->popup = popup.ui;
    buyMore->icon = icon;
    buyMore->txtCountProduct = count;
    buyMore->txtCountGem = price;
    buyMore->btnGem = gem;
    buyMore->btnAds = ads;
    return object;
}

void AddStorageInterface(Transform* canvas, UIMain* hud) {
    // The storage object is kept because the HUD button below needs its UIStorageHouse; the other
    // two are just placed on the canvas.
    GameObject* storage = Template(StoragePrefab::kStorage, &StoragePrefab::BuildStorage).Instantiate(canvas);
    Template(StoragePrefab::kBuyMore, &StoragePrefab::BuildBuyMore).Instantiate(canvas);
    Template(TreePanelPrefab::kName, &TreePanelPrefab::Build).Instantiate(canvas);
    // With no HUD, storehouse or Button component the popups still exist, but nothing is connected
    // to open the storage.
    Transform* button = hud ? hud->storeHouse.Get() : nullptr;
    if (Button* open = button ? button->GetComponent<Button>() : nullptr)
        UiStyle::OnClick<&UIStorageHouse::ShowStorageOnUI>(open, storage->GetComponent<UIStorageHouse>());
}

}  // namespace hm
