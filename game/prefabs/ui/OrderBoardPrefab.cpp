/*
 * Builds the order board, connects it to the HUD and checks the order table against its size.
 * Build makes the popup and its cards through BuildCard, which in turn makes the line slots
 * through BuildSlot; the widgets are stored in each card's ItemOder and the cards in the UIOder on
 * the root. AddOrderBoard instantiates this and links it to the controller and the order button.
 * CheckOrderBoard uses the same kCards and kSlots as the builders, so the limits it reports are
 * the ones really built.
 */
#include "game/prefabs/ui/OrderBoardPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIController.h"
#include "game/core/data/GameData.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemOder.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIOder.h"

namespace hm {

namespace {

constexpr glm::vec2 kPanel{1000.f, 1540.f};
constexpr glm::vec2 kCard{465.f, 430.f};
constexpr glm::vec2 kSlot{205.f, 100.f};
constexpr float kGridTop = -150.f;
constexpr float kGap = 20.f;
constexpr int kTextTitle = 38;
constexpr int kTextDeliver = 37;
constexpr char32_t kStar = 0x2B50;
constexpr char32_t kReady = 0x2705;
constexpr char32_t kWaiting = 0x23F3;

// Stops a graphic from catching touches and returns it with its own type, so the call can wrap a
// creation in place.
template <class T>
T* Passive(T* graphic) {
    graphic->raycastTarget = false;
    return graphic;
}

Transform* BuildSlot(Transform* slots, int k) {
    // Even k goes left and odd k right; 0 and 1 form the upper row, 2 and 3 the lower. Slot 0
    // lands at (-107.5, 55) and slot 3 at (107.5, -55), which leaves 10 between neighbours both
    // ways. A k above 3 would fall on top of the lower row.
    const glm::vec2 at{(k % 2 == 0 ? -1.f : 1.f) * (kSlot.x * 0.5f + 5.f), k < 2 ? 55.f : -55.f};
    Image* slot = Passive(UiFactory::CreateImage("Slot" + std::to_string(k), slots, {0.5f, 0.5f}, kSlot, at,
                                                 UiStyle::Darker(UiStyle::kInset, 0.93f)));
    slot->cornerRadius = 20.f;
    // Pivots sit at the anchors: the icon grows rightwards from the slot's left edge when it takes
    // its native size (about the slot's height), the count leftwards from the right edge.
    Passive(UiStyle::Icon("Icon", slot->transform(), {0.f, 0.5f}, {80.f, 80.f}, Sprite(), {4.f, 0.f}));
    Passive(UiStyle::Label("Stock", slot->transform(), {1.f, 0.5f}, {95.f, 70.f}, "0/0", 40.f, {-6.f, 0.f}));
    return slot->transform();
}

ItemOder* BuildCard(Transform* panel, int index) {
    const int column = index % 2;
    const int row = index / 2;
    // Cards fill the grid row by row. Index 5 is column 1, row 2: x = 485 * 0.5 = 242.5 and y =
    // -150 - 2 * 450 = -1050. Its lower edge is then at -1480, inside the panel height of 1540, so
    // a fourth row would not fit.
    const glm::vec2 at{(column == 0 ? -1.f : 1.f) * (kCard.x + kGap) * 0.5f,
                       kGridTop - float(row) * (kCard.y + kGap)};
    Image* card = UiStyle::Inset("Card" + std::to_string(index), panel, {0.5f, 1.f}, kCard, at);
    // With the pivot on the top edge, the y computed above is where the card begins, not its
    // centre.
    card->rectTransform()->SetPivot({0.5f, 1.f});
    card->raycastTarget = false;
    Transform* c = card->transform();
    auto* item = card->gameObject()->AddComponent<ItemOder>();
    item->colorEnough = UiStyle::kGreen;
    item->colorNotEnough = UiStyle::kRed;

    RectTransform* slots = UiFactory::CreateElement("Slots", c, {0.5f, 0.5f}, {kCard.x, 220.f}, {0.f, 95.f});
    // Pushed in order, so entry k of the list is the slot named with k.
    for (int k = 0; k < OrderBoardPrefab::kSlots; ++k) item->listItemProducts.push_back(BuildSlot(slots, k));

    RectTransform* reward =
        UiFactory::CreateElement("Reward", c, {0.5f, 0.5f}, {kCard.x, 70.f}, {0.f, -58.f});
    Passive(UiStyle::Icon("Gold", reward, {0.f, 0.5f}, {62.f, 62.f}, Sprite::Icon(UiStyle::Icons::Gold),
                          {20.f, 0.f}));
    Text* gold =
        Passive(UiStyle::Label("TxtGold", reward, {0.f, 0.5f}, {130.f, 64.f}, "0", 44.f, {88.f, 0.f}));
    Passive(UiStyle::Icon("Exp", reward, {0.f, 0.5f}, {62.f, 62.f}, Sprite::Icon(kStar), {235.f, 0.f}));
    Text* exp =
        Passive(UiStyle::Label("TxtExp", reward, {0.f, 0.5f}, {130.f, 64.f}, "0", 44.f, {303.f, 0.f}));
    item->txtGold = gold;
    item->txtExp = exp;

    Button* deliver = UiStyle::PositiveButton("BtnDeliver", c, {0.5f, 0.5f}, {330.f, 90.f}, "Deliver",
                                              {20.f, -160.f}, kTextDeliver);
    // Starts with the waiting sprite, the same one stored as spr_notEnough, so a new card does not
    // look ready before its stock has been compared.
    Image* look = Passive(UiStyle::Icon("Ready", deliver->transform(), {0.f, 0.5f}, {70.f, 70.f},
                                        Sprite::Icon(kWaiting), {-30.f, 0.f}));
    item->btnClaim = deliver;
    item->imgClaim = look;
    item->spr_enough = Sprite::Icon(kReady);
    item->spr_notEnough = Sprite::Icon(kWaiting);

    // Has the size of the card and is created after the slots, reward and button, so it lies over
    // them. Its raycastTarget is not cleared as it is for the other graphics, because the overlay
    // is meant to cover the deliver button too.
    Image* next = UiFactory::CreateImage("NextOder", c, {0.5f, 0.5f}, kCard, {0.f, 0.f},
                                         glm::vec4(glm::vec3(UiStyle::kCream), 0.94f));
    next->cornerRadius = 24.f;
    Passive(UiStyle::Icon("Icon", next->transform(), {0.5f, 0.5f}, {120.f, 120.f}, Sprite::Icon(kWaiting),
                          {0.f, 60.f}));
    Passive(UiStyle::Label("Text", next->transform(), {0.5f, 0.5f}, {kCard.x - 30.f, 80.f}, "", 42.f,
                           {0.f, -60.f}));
    next->gameObject()->SetActive(false);
    item->objNextOder = next->gameObject();
    return item;
}

}  // namespace

GameObject* OrderBoardPrefab::Build(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = UiStyle::PopupWindow(kName, parent, kPanel);
    popup.ui->isChangeControl = true;
    GameObject* object = popup.root->gameObject();
    auto* board = object->AddComponent<UIOder>();
    board->popup = popup.ui;
    UiStyle::TitleRibbon(popup.panel, "Order board", kTextTitle);
    for (int i = 0; i < kCards; ++i) {
        ItemOder* card = BuildCard(popup.panel->transform(), i);
        // The card needs the way back to its board and its own index; position matches its place
        // in listItemOder. It stays inactive until an order is to be shown on it.
        card->UIOder = board;
        card->position = i;
        card->gameObject()->SetActive(false);
        board->listItemOder.push_back(card);
    }
    Button* close = UiStyle::CloseButton(popup);
    const Ref<UIOder> self(board);
    const Ref<BaseUI> ui(popup.ui);
    // The popup is told to hide first and the board is notified after that. The two references are
    // tested separately, so one being gone does not stop the other call.
    close->onClick.AddListener([self, ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
        if (UIOder* o = self.Get()) o->OncloseUIOder();
    });
    return object;
}

void AddOrderBoard(Transform* canvas, UIMain* hud, UIController* controller) {
    GameObject* built = Template(OrderBoardPrefab::kName, &OrderBoardPrefab::Build).Instantiate(canvas);
    UIOder* board = built->GetComponent<UIOder>();
    if (controller) controller->UIOder = board;
    // A missing HUD, column or button passes a null down this chain. The board is still created
    // and given to the controller; it merely gets no button that opens it.
    Transform* root = hud ? hud->transform() : nullptr;
    Transform* column = root ? root->Find("FarmLeft") : nullptr;
    Transform* button = column ? column->Find("BtnOder") : nullptr;
    if (Button* open = button ? button->GetComponent<Button>() : nullptr)
        UiStyle::OnClick<&UIOder::ShowOderOnUI>(open, board);
}

void CheckOrderBoard(const GameData& tables, std::vector<std::string>& errors) {
    for (size_t i = 0; i < tables.dataOders.size(); ++i) {
        const DataOder& row = tables.dataOders[i];
        // Rows are counted from 0 in the message. For a CountOder of 7 in the third row it reads:
        // dataOders row 2: field "CountOder": 7 orders, but the order board has 6 cards.
        const std::string where = "data/orders.json: dataOders row " + std::to_string(i) + ": field ";
        if (row.CountOder > OrderBoardPrefab::kCards)
            errors.push_back(where + "\"CountOder\": " + std::to_string(row.CountOder) +
                             " orders, but the order board has " + std::to_string(OrderBoardPrefab::kCards) +
                             " cards");
        // Tested independently of the card count, so a row that exceeds both limits adds two
        // messages.
        if (row.percentProduct.size() > size_t(OrderBoardPrefab::kSlots))
            errors.push_back(where + "\"percentProduct\": " + std::to_string(row.percentProduct.size()) +
                             " lines, but an order card has " + std::to_string(OrderBoardPrefab::kSlots) +
                             " slots");
    }
}

}  // namespace hm
