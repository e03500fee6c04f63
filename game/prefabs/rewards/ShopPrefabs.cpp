/*
 * Builds five offer popups: gems, gold, weekly and ruby offers, currency packs and bundles. Each
 * builder makes a window with ShopWindow, adds the panel's component to the popup's root, connects
 * the two with WirePanel, then lays out cards and hands their labels and transforms to the
 * component. A press on an offer or link button leads to ShopOffer, to a sibling popup looked up
 * by name, or to an offerwall. Handlers hold scene objects through Ref and test them again when
 * they run, so a panel that has gone is skipped. The caller gets back the popup's root object.
 */
#include "game/prefabs/rewards/ShopPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/rewards/RewardPopupPrefabs.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/rewards/RewardTexts.h"
#include "game/rewards/ShopOffer.h"
#include "game/rewards/UIBoost.h"
#include "game/rewards/UIBundle.h"
#include "game/rewards/UICoinShop.h"
#include "game/rewards/UICurrencyShop.h"
#include "game/rewards/UIGemShop.h"
#include "game/rewards/UIRubyShop.h"
#include "game/ui/BaseUI.h"
#include "game/ui/WebViewOfferWall.h"

namespace hm {

namespace {

constexpr char32_t kRocket = 0x1F680;
constexpr char32_t kCalendar = 0x1F4C5;
// The code point is the Unicode money bag. It marks the larger packs, while the smaller ones show
// the plain gem or gold icon.
constexpr char32_t kChest = 0x1F4B0;
// Grid steps by this height and the gem shop's "In use" mark is sized to this width, so a change
// here also touches those two and the panel heights given to ShopWindow.
constexpr glm::vec2 kCard{390.f, 500.f};
// Language row of the offerwall caption; the three buttons below it take the next rows, 182 to
// 184.
constexpr int kRowFreeGems = 181;

// The parts of a card that a builder still needs after OfferCard has laid it out. The price is the
// buy button's own label, so a shop component that receives it can rewrite the price without
// searching for it. The pointers do not own anything.
struct Card {
    Image* card;
    Button* buy;
    Text* price;
};

// An offer: its icon, what it gives, a caption, and the price on its buy button (a gem icon
// before the number when it costs gems).
Card OfferCard(Transform* parent, int index, glm::vec2 position, char32_t icon, const std::string& amount,
               const std::string& caption, int captionRow, const std::string& price, bool priceInGems,
               glm::vec2 size = kCard) {
    Image* card = UiStyle::Inset("Offer" + std::to_string(index), parent, {0.5f, 1.f}, size, position);
    // With anchor and pivot both at the top, position.y is the distance from the parent's top edge
    // to the card's top edge, whatever the card's height.
    card->rectTransform()->SetPivot({0.5f, 1.f});
    Transform* t = card->transform();
    UiStyle::Icon("Icon", t, {0.5f, 1.f}, {130.f, 130.f}, Sprite::Icon(icon), {0.f, -24.f})
        ->rectTransform()
        ->SetPivot({0.5f, 1.f});
    // Inner widths follow the card: 390 gives 360 for the texts and 320 for the button, and the
    // 800 wide weekly card gives 770 and 730.
    UiStyle::Number("Amount", t, {0.5f, 1.f}, {size.x - 30.f, 70.f}, amount, 58.f, {0.f, -190.f})
        ->raycastTarget = false;
    UiStyle::Label("Caption", t, {0.5f, 1.f}, {size.x - 30.f, 100.f}, caption, 30.f, {0.f, -276.f},
                   captionRow)
        ->raycastTarget = false;
    Button* buy =
        priceInGems
            ? UiStyle::MainButton("BtnBuy", t, {0.5f, 0.f}, {size.x - 70.f, 96.f}, price, {0.f, 20.f})
            : UiStyle::PositiveButton("BtnBuy", t, {0.5f, 0.f}, {size.x - 70.f, 96.f}, price, {0.f, 20.f});
    // Relies on UiStyle putting the label first among the button's children. If that order
    // changes, the Card returned here no longer points at the price.
    auto* label = buy->transform()->GetChild(0)->GetComponent<Text>();
    if (priceInGems) {
        // The number moves 26 to the right to make room for the gem, which is anchored to the
        // button's left edge.
        label->rectTransform()->SetAnchoredPosition({26.f, 0.f});
        UiStyle::Icon("Gem", buy->transform(), {0.f, 0.5f}, {64.f, 64.f}, Sprite::Icon(UiStyle::Icons::Gem),
                      {56.f, 0.f});
    }
    return {card, buy, label};
}

// Cell i of a two-column grid, filled row by row. Columns at -205 and 205 leave 20 between cards
// 390 wide, and the integer division i / 2 gives the row: row 0 is at -110 and row 1 at -110 - 524
// = -634, so Grid(3) is (205, -634). The step uses kCard's height, so a card of another height
// would need its own position.
glm::vec2 Grid(int i) {
    return {(i % 2 == 0 ? -205.f : 205.f), -110.f - float(i / 2) * (kCard.y + 24.f)};
}

void OnPress(Button* button, std::function<void()> press) {
    button->onClick.AddListener(std::move(press));
}

// The handler carries neither pack nor price, so all money buttons lead to the same call.
void MoneyPress(Button* button) {
    OnPress(button, [] { ShopOffer::MoneyOffer(); });
}

// The popup of a shop with its close cross, and the panel's opening and closing wired to it.
UiStyle::Popup ShopWindow(const char* name, Transform* parent, glm::vec2 size, const std::string& title,
                          int titleRow) {
    UiStyle::Popup popup = UiStyle::PopupWindow(name, parent, size);
    popup.ui->isChangeControl = true;
    UiStyle::TitleRibbon(popup.panel, title, titleRow, 620.f);
    Button* close = UiStyle::CloseButton(popup);
    const Ref<BaseUI> ui(popup.ui);
    // The cross works on the BaseUI and not on the shop component, because the window is made
    // before that component is added.
    close->onClick.AddListener([ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
    });
    return popup;
}

// Links both ways: the component receives the popup it belongs to, and the popup's show and hide
// lists call the component's OnOpenPopup and OnClosePopup. Entries are appended, so a second call
// for the same panel would run both methods twice.
void WirePanel(UiStyle::Popup& popup, OfferPanel* panel) {
    panel->popup = popup.ui;
    const Ref<OfferPanel> self(panel);
    popup.ui->eventShow.push_back([self] {
        if (OfferPanel* p = self.Get()) p->OnOpenPopup();
    });
    popup.ui->eventHide.push_back([self] {
        if (OfferPanel* p = self.Get()) p->OnClosePopup();
    });
}

// Shows the popup of a sibling panel, found by name when pressed.
// The three web offerwalls along the bottom of the offers panel, under their caption.
void AddOfferwallButtons(Transform* panel) {
    UiStyle::Label("FreeGems", panel, {0.5f, 0.f}, {800.f, 70.f}, "Free gems from offers", 44.f, {0.f, 200.f},
                   kRowFreeGems);
    const struct {
        const char* name;
        const char* label;
        int row;
        void (WebViewOfferWall::*show)();
    } walls[] = {{"BtnBitlabs", "BitLabs", 182, &WebViewOfferWall::ShowBitlabsOfferWall},
                 {"BtnTorox", "Torox", 183, &WebViewOfferWall::ShowToroxOfferWall},
                 {"BtnAyet", "ayeT", 184, &WebViewOfferWall::ShowAyetOfferWall}};
    for (int i = 0; i < 3; ++i) {
        // The offset i - 1 centres the row: x is -270, 0 and 270, leaving 20 between buttons 250
        // wide.
        Button* b = UiStyle::PositiveButton(walls[i].name, panel, {0.5f, 0.f}, {250.f, 110.f}, walls[i].label,
                                            {float(i - 1) * 270.f, 60.f}, walls[i].row);
        // The method pointer is copied into the handler because walls is gone once this function
        // returns. The offerwall instance is read at the press, so it need not exist while the
        // panel is built; without one the press does nothing.
        OnPress(b, [show = walls[i].show] {
            if (WebViewOfferWall* wall = WebViewOfferWall::instance.Get()) (wall->*show)();
        });
    }
}

// Looks up the target at each press, starting from root's parent, so the two panels can be built
// in either order. A missing root, parent, sibling or BaseUI makes the press do nothing. Only the
// pointer to the name is kept, so pass a string that outlives the button, such as the constants of
// ShopPrefabs.
void OpenSibling(Button* button, Transform* root, const char* sibling) {
    const Ref<Transform> self(root);
    OnPress(button, [self, sibling] {
        Transform* me = self.Get();
        Transform* parent = me ? me->parent() : nullptr;
        Transform* other = parent ? parent->Find(sibling) : nullptr;
        if (BaseUI* ui = other ? other->GetComponent<BaseUI>() : nullptr) ui->ShowPopup(true);
    });
}

}  // namespace

GameObject* ShopPrefabs::BuildGemShop(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = ShopWindow(kGemShop, parent, {900.f, 1340.f}, "Gem shop", 67);
    auto* shop = popup.root->gameObject()->AddComponent<UIGemShop>();
    WirePanel(popup, shop);
    Transform* panel = popup.panel->transform();

    Card boost = OfferCard(panel, 0, Grid(0), kRocket, "x2", "Double experience for 30 minutes", 63,
                           "Watch ad", false);
    // OfferCard takes no language row for the price, since prices are mostly plain numbers. This
    // one is words, so it is localized afterwards.
    UiStyle::Localize(boost.price, 25);
    // Finds the text by the name OfferCard gives it; the two must stay the same.
    UiStyle::Localize(boost.card->transform()->Find("Amount")->GetComponent<Text>(), RewardTexts::kDouble);
    // As wide as the buy button (390 - 70 = 320), slightly taller, and added after it, so once
    // active it covers the button. It starts inactive and is handed to the component as purchased.
    Image* mark = UiFactory::CreateImage("Purchased", boost.card->transform(), {0.5f, 0.f}, {320.f, 100.f},
                                         {0.f, 24.f}, UiStyle::kGreen);
    mark->cornerRadius = 30.f;
    mark->outlineWidth = 5.f;
    mark->outlineColor = UiStyle::Darker(UiStyle::kGreen, 0.6f);
    UiStyle::Number("Text", mark->transform(), {0.5f, 0.5f}, {300.f, 80.f}, "In use", 44.f, {0.f, 0.f}, 75);
    mark->gameObject()->SetActive(false);
    OpenSibling(boost.buy, popup.root, RewardPopupPrefabs::kBoost);
    Card small = OfferCard(panel, 1, Grid(1), UiStyle::Icons::Gem, "100", "Gems", 12, "$0.99", false);
    Card medium = OfferCard(panel, 2, Grid(2), UiStyle::Icons::Gem, "500", "Gems", 12, "$3.99", false);
    Card large = OfferCard(panel, 3, Grid(3), kChest, "1200", "Best value", 70, "$7.99", false);
    // The boost is left out: its button opens the boost popup instead of asking for money.
    for (Card* c : {&small, &medium, &large}) MoneyPress(c->buy);

    Button* more =
        UiStyle::MainButton("BtnMore", panel, {0.5f, 0.f}, {380.f, 110.f}, "Gems", {-205.f, 50.f}, 12);
    // The link buttons sit under the two card columns, at the same x of -205 and 205.
    OpenSibling(more, popup.root, kCurrencyShop);
    Button* offers =
        UiStyle::MainButton("BtnOffers", panel, {0.5f, 0.f}, {380.f, 110.f}, "Offers", {205.f, 50.f}, 95);
    OpenSibling(offers, popup.root, kRubyShop);

    for (Card* c : {&boost, &small, &medium, &large}) shop->tfAnim.emplace_back(c->card->transform());
    shop->purchased = mark->gameObject();
    return popup.root->gameObject();
}

GameObject* ShopPrefabs::BuildCoinShop(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = ShopWindow(kCoinShop, parent, {900.f, 1240.f}, "Gold shop", 68);
    auto* shop = popup.root->gameObject()->AddComponent<UICoinShop>();
    WirePanel(popup, shop);
    Transform* panel = popup.panel->transform();
    Card k10 = OfferCard(panel, 0, Grid(0), UiStyle::Icons::Gold, "10,000", "Gold", 11, "50", true);
    Card k30 = OfferCard(panel, 1, Grid(1), kChest, "30,000", "Best value", 70, "120", true);
    // The weekly pack fills a whole row: x is 0 and the width 800, and only the y of Grid(2),
    // -634, is used.
    Card sub = OfferCard(panel, 2, {0.f, Grid(2).y}, kCalendar, "+5,000", "Every day for a week",
                         RewardTexts::kEveryDay, "$4.99", false, {800.f, kCard.y});
    // The amounts bought come from the header's constants, while the card texts "10,000" and "50"
    // are literals above. Change them together, or the card will show another deal than the press
    // makes.
    OnPress(k10.buy, [] { ShopOffer::BuyGoldWithGems(kGold10K, kGems10K); });
    OnPress(k30.buy, [] { ShopOffer::BuyGoldWithGems(kGold30K, kGems30K); });
    MoneyPress(sub.buy);
    for (Card* c : {&k10, &k30, &sub}) shop->tfAnim.emplace_back(c->card->transform());
    shop->price10K = k10.price;
    shop->price30K = k30.price;
    shop->subPrice = sub.price;
    return popup.root->gameObject();
}

// The wide weekly card takes the first row, so the gem packs use the second row's y with their own
// x. They end at 634 + 500 = 1134 below the top, and the rest of the 1500 high panel holds the
// offerwall buttons.
GameObject* ShopPrefabs::BuildRubyShop(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = ShopWindow(kRubyShop, parent, {900.f, 1500.f}, "Offers", 95);
    auto* shop = popup.root->gameObject()->AddComponent<UIRubyShop>();
    WirePanel(popup, shop);
    Transform* panel = popup.panel->transform();
    Card sub = OfferCard(panel, 0, {0.f, Grid(0).y}, kCalendar, "+20", "Every day for a week",
                         RewardTexts::kEveryDay, "$4.99", false, {800.f, kCard.y});
    Card g100 =
        OfferCard(panel, 1, {-205.f, Grid(2).y}, UiStyle::Icons::Gem, "100", "Gems", 12, "$0.99", false);
    Card g500 = OfferCard(panel, 2, {205.f, Grid(2).y}, kChest, "500", "Gems", 12, "$3.99", false);
    // The order of this list is the order of the entries in tfAnim, here the same as the offer
    // numbers.
    for (Card* c : {&sub, &g100, &g500}) {
        MoneyPress(c->buy);
        shop->tfAnim.emplace_back(c->card->transform());
    }
    shop->priceSub = sub.price;
    shop->price100Gem = g100.price;
    shop->price500Gem = g500.price;
    AddOfferwallButtons(panel);
    return popup.root->gameObject();
}

GameObject* ShopPrefabs::BuildCurrencyShop(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = ShopWindow(kCurrencyShop, parent, {900.f, 1240.f}, "Gem shop", 67);
    auto* shop = popup.root->gameObject()->AddComponent<UICurrencyShop>();
    WirePanel(popup, shop);
    Transform* panel = popup.panel->transform();
    const char* amounts[] = {"50", "120", "350", "800"};
    const char* prices[] = {"$0.99", "$1.99", "$4.99", "$9.99"};
    Card cards[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Amounts, prices and the label fields assigned after the loop share one index, so a new
        // or moved pack must be changed in all three.
        cards[i] = OfferCard(panel, i, Grid(i), i < 2 ? UiStyle::Icons::Gem : kChest, amounts[i], "Gems", 12,
                             prices[i], false);
        MoneyPress(cards[i].buy);
        shop->tfAnim.emplace_back(cards[i].card->transform());
    }
    shop->txtPrice50 = cards[0].price;
    shop->txtPrice120 = cards[1].price;
    shop->txtPrice350 = cards[2].price;
    shop->txtPrice800 = cards[3].price;
    // Shown while a purchase is being confirmed; there is no store here, so it stays hidden.
    Image* wait =
        UiFactory::CreateImage("PanelWait", popup.root, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, UiStyle::kDim);
    // Created with zero size and then stretched over the popup's root. Being a child of the root,
    // made after the panel, it lies over the whole window when active.
    wait->rectTransform()->Stretch();
    wait->gameObject()->SetActive(false);
    shop->panelWait = wait->gameObject();
    return popup.root->gameObject();
}

GameObject* ShopPrefabs::BuildBundle(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = ShopWindow(kBundle, parent, {880.f, 980.f}, "Special offer", 69);
    auto* bundle = popup.root->gameObject()->AddComponent<UIBundle>();
    WirePanel(popup, bundle);
    Transform* panel = popup.panel->transform();
    // One bundle's texts and colour; the gold, gems and price are display strings only.
    struct Pack {
        const char* gold;
        const char* gems;
        const char* price;
        int captionRow;
        const char* caption;
        glm::vec4 color;
    };
    const Pack packs[3] = {
        {"5,000", "50", "$1.99", 71, "Starter pack", {0.95f, 0.36f, 0.30f, 1.f}},
        {"20,000", "200", "$4.99", 69, "Special offer", {0.29f, 0.64f, 0.93f, 1.f}},
        {"60,000", "800", "$9.99", 70, "Best value", {0.62f, 0.43f, 0.87f, 1.f}},
    };
    for (int i = 0; i < 3; ++i) {
        const Pack& pack = packs[i];
        // All three cards get the same place and size, so they lie on top of one another. They are
        // left active here and stored in bundles by index, for the component to pick from.
        Image* card =
            UiStyle::Inset("Bundle" + std::to_string(i), panel, {0.5f, 1.f}, {760.f, 700.f}, {0.f, -120.f});
        card->rectTransform()->SetPivot({0.5f, 1.f});
        card->outlineColor = pack.color;
        card->outlineWidth = 10.f;
        Transform* t = card->transform();
        UiStyle::Label("Caption", t, {0.5f, 1.f}, {700.f, 70.f}, pack.caption, 52.f, {0.f, -30.f},
                       pack.captionRow)
            ->raycastTarget = false;
        UiStyle::Icon("Gold", t, {0.5f, 1.f}, {160.f, 160.f}, Sprite::Icon(UiStyle::Icons::Gold),
                      {-170.f, -130.f});
        UiStyle::Number("GoldAmount", t, {0.5f, 1.f}, {300.f, 80.f}, pack.gold, 64.f, {-170.f, -310.f});
        UiStyle::Icon("Gem", t, {0.5f, 1.f}, {160.f, 160.f}, Sprite::Icon(UiStyle::Icons::Gem),
                      {170.f, -130.f});
        UiStyle::Number("GemAmount", t, {0.5f, 1.f}, {300.f, 80.f}, pack.gems, 64.f, {170.f, -310.f});
        Button* buy =
            UiStyle::PositiveButton("BtnBuy", t, {0.5f, 0.f}, {460.f, 130.f}, pack.price, {0.f, 40.f});
        MoneyPress(buy);
        bundle->bundles[size_t(i)] = card->gameObject();
        // The buy button goes into the animated list here, not the card as in the other shops.
        bundle->tfAnim.emplace_back(buy->transform());
        Text* label = buy->transform()->GetChild(0)->GetComponent<Text>();
        // The label fields have separate names, so the index is matched by hand; a fourth pack
        // would need a field of its own.
        if (i == 0) bundle->firstBundlePrice = label;
        if (i == 1) bundle->secondBundlePrice = label;
        if (i == 2) bundle->thirdBundlePrice = label;
    }
    return popup.root->gameObject();
}

}  // namespace hm
