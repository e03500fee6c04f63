/*
 * Assembles the room decoration interface as a tree of elements and hands the pieces to the
 * components that run it: one UIDecoController on the screen's root and one ItemUIDeco on each
 * item card. Build lays out the back button, the idle gems, the room tabs and the item list, but
 * makes no cards; it gives the controller a template around BuildItem and an empty row to fill.
 * Texts and bars start with placeholder values, and alternative looks are stacked in one place, so
 * the components must set both. Presses are bound directly to the components' methods.
 */
#include "game/prefabs/ui/DecoScreenPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/data/DataDecoRoom.h"
#include "game/deco/ItemUIDeco.h"
#include "game/deco/UIDecoController.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/IconSprite.h"

namespace hm {

using DecoHouse::ItemUIDeco;
using DecoHouse::UIDecoController;

namespace {

constexpr glm::vec2 kCard{236.f, 470.f};
constexpr glm::vec2 kPanel{1040.f, 620.f};
constexpr glm::vec2 kTabs{1040.f, 340.f};
constexpr glm::vec2 kCardButton{208.f, 92.f};
constexpr char32_t kArrowUp = 0x1F53C;
constexpr char32_t kLock = 0x1F512;

// Rows of the language table.
constexpr int kTextClaim = 29;
constexpr int kTextReward = 30;
constexpr int kTextUnlockLevel = 33;
constexpr int kTextInUse = 75;
constexpr int kTextFarm = 91;
constexpr int kTextPerMinute = 171;
constexpr int kTextUse = 172;

// A button with an icon on the left and a number beside it; the number is child 1.
Text* PriceButton(Button* button, char32_t icon, const std::string& count) {
    // Hides the button's own caption, if it has one, so it does not share the space with the
    // number. This must come before the count is created: on a button without a caption the search
    // would otherwise find the count and hide it.
    if (Text* caption = button->GetComponentInChildren<Text>()) caption->gameObject()->SetActive(false);
    UiStyle::Icon("Icon", button->transform(), {0.f, 0.5f}, {58.f, 58.f}, Sprite::Icon(icon), {42.f, 0.f});
    return UiStyle::Number("Count", button->transform(), {0.5f, 0.5f}, {130.f, 70.f}, count, 40.f,
                           {28.f, 0.f});
}

}  // namespace

// A card has its picture and income at the top and two alternative blocks at the bottom,
// "Unlocked" and "Locked". None of the alternatives is switched off here, so a new card needs its
// state set through the item's fields before it looks right.
GameObject* DecoScreenPrefab::BuildItem(const Template& /*placement*/, Transform* parent) {
    Image* card = UiStyle::Inset(kItem, parent, {0.5f, 0.5f}, kCard);
    card->raycastTarget = false;
    auto* item = card->gameObject()->AddComponent<ItemUIDeco>();
    Transform* t = card->transform();
    item->icon = UiStyle::Icon("Icon", t, {0.5f, 1.f}, {170.f, 170.f}, Sprite(), {0.f, -20.f});

    RectTransform* incomeRow =
        UiFactory::CreateElement("Income", t, {0.5f, 1.f}, {220.f, 56.f}, {0.f, -200.f});
    // The amount is a text of its own, so it can change without touching the translated unit
    // beside it.
    item->txtIncome =
        UiStyle::Label("Amount", incomeRow, {0.5f, 0.5f}, {130.f, 56.f}, "+0", 34.f, {-48.f, 0.f});
    UiStyle::Icon("Gem", incomeRow, {0.5f, 0.5f}, {38.f, 38.f}, Sprite::Icon(UiStyle::Icons::Gem),
                  {32.f, 0.f});
    UiStyle::Label("PerMinute", incomeRow, {0.5f, 0.5f}, {80.f, 56.f}, "/min", 30.f, {84.f, 0.f},
                   kTextPerMinute);

    RectTransform* unlocked =
        UiFactory::CreateElement("Unlocked", t, {0.5f, 0.f}, {kCard.x, 200.f}, {0.f, 16.f});
    // The names are easily confused: objUnlock is the block of an item already unlocked, while
    // txtUnlock further down is the level number inside the locked block.
    item->objUnlock = unlocked->gameObject();
    // Buy, BuyByAds, Select and Using all sit at the same spot, so only one may be active at a
    // time; otherwise the later ones cover the earlier.
    Button* buy = UiStyle::MainButton("Buy", unlocked, {0.5f, 0.5f}, kCardButton, "", {0.f, -30.f});
    item->txtPrice = PriceButton(buy, UiStyle::Icons::Gem, "0");
    item->btnBuy = buy->gameObject();
    UiStyle::OnClick<&ItemUIDeco::btnBuyItem>(buy, item);
    Button* ads = UiStyle::MainButton("BuyByAds", unlocked, {0.5f, 0.5f}, kCardButton, "", {0.f, -30.f});
    ads->GetComponent<Image>()->color = UiStyle::kBlue;
    item->txtAds = PriceButton(ads, UiStyle::Icons::Video, "0/1");
    item->btnBuybyAds = ads->gameObject();
    // Both buy buttons call the same method on the same item, so the press itself does not tell
    // which way of paying was chosen.
    UiStyle::OnClick<&ItemUIDeco::btnBuyItem>(ads, item);
    Button* select =
        UiStyle::PositiveButton("Select", unlocked, {0.5f, 0.5f}, kCardButton, "Use", {0.f, -30.f}, kTextUse);
    item->btnSelect = select->gameObject();
    UiStyle::OnClick<&ItemUIDeco::SelectItem>(select, item);
    // A plain image rather than a button: it shows a state and has no press bound to it.
    Image* using_ =
        UiFactory::CreateImage("Using", unlocked, {0.5f, 0.5f}, kCardButton, {0.f, -30.f}, UiStyle::kGrey);
    using_->cornerRadius = 30.f;
    UiStyle::Number("Text", using_->transform(), {0.5f, 0.5f}, kCardButton, "In use", 38.f, {0.f, 0.f},
                    kTextInUse);
    item->btnUsing = using_->gameObject();

    // Created after "Unlocked", so it is drawn over that block if both are active. It is 16 units
    // narrower than the card, leaving 8 on each side.
    Image* locked =
        UiFactory::CreateImage("Locked", t, {0.5f, 0.f}, {kCard.x - 16.f, 200.f}, {0.f, 12.f}, UiStyle::kDim);
    locked->cornerRadius = 24.f;
    UiStyle::Icon("Lock", locked->transform(), {0.5f, 1.f}, {64.f, 64.f}, Sprite::Icon(kLock), {0.f, -16.f});
    UiStyle::Number("Caption", locked->transform(), {0.5f, 0.f}, {220.f, 50.f}, "Unlocks at level", 28.f,
                    {0.f, 76.f}, kTextUnlockLevel);
    item->txtUnlock =
        UiStyle::Number("Level", locked->transform(), {0.5f, 0.f}, {220.f, 60.f}, "", 48.f, {0.f, 16.f});
    item->objLock = locked->gameObject();
    return card->gameObject();
}

// The rooms are read only during this call, for the tab pictures, and may be null.
GameObject* DecoScreenPrefab::Build(Transform* parent, const DataDecoRoom* rooms) {
    RectTransform* root = UiFactory::CreateElement(kName, parent, {0.5f, 0.5f}, {0.f, 0.f});
    // Anchors at opposite corners with no extra size make the root cover its parent at whatever
    // size that has.
    root->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    root->SetSizeDelta({0.f, 0.f});
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    auto* screen = root->gameObject()->AddComponent<UIDecoController>();
    screen->canvasGroup = group;
    screen->ItemDeco = Template(kItem, &DecoScreenPrefab::BuildItem);

    // Back to the farm.
    Button* back = UiStyle::RoundButton("Back", root, {0.f, 1.f}, 150.f, UiStyle::kGreen,
                                        Sprite::Icon(UiStyle::Icons::Door), {40.f, -290.f});
    UiStyle::Number("Caption", back->transform(), {0.5f, 0.f}, {200.f, 60.f}, "Farm", 40.f, {0.f, -30.f},
                    kTextFarm);
    UiStyle::OnClick<&UIDecoController::BackToFarm>(back, screen);
    screen->btnBack = back;

    // The idle gems.
    Image* income = UiStyle::Panel("Income", root, {1.f, 1.f}, {470.f, 360.f}, {-30.f, -280.f});
    Transform* it = income->transform();
    UiStyle::Label("Caption", it, {0.5f, 1.f}, {230.f, 60.f}, "Reward", 40.f, {-95.f, -24.f}, kTextReward);
    screen->txtRewardGem = UiStyle::Label("Reward", it, {0.5f, 1.f}, {150.f, 60.f}, "0", 44.f, {95.f, -24.f});
    UiStyle::Icon("Gem", it, {0.5f, 1.f}, {48.f, 48.f}, Sprite::Icon(UiStyle::Icons::Gem), {190.f, -30.f});
    Image* bar =
        UiFactory::CreateImage("Bar", it, {0.5f, 1.f}, {400.f, 36.f}, {0.f, -100.f}, UiStyle::kInset);
    bar->cornerRadius = 18.f;
    // The fill is as large as the bar and is revealed from the left by fillAmount: 0.25 would show
    // the first 100 of its 400 units.
    Image* fill = UiFactory::CreateImage("Fill", bar->transform(), {0.5f, 0.5f}, {400.f, 36.f}, {0.f, 0.f},
                                         UiStyle::kPurple);
    fill->cornerRadius = 18.f;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::Left;
    fill->fillAmount = 0.f;
    screen->imgFillIdle = fill;
    screen->txtTimeIdle = UiStyle::Label("Time", it, {0.5f, 1.f}, {440.f, 50.f}, "", 36.f, {0.f, -146.f});
    screen->txtIncome = UiStyle::Label("Rate", it, {0.5f, 1.f}, {160.f, 46.f}, "", 32.f, {-50.f, -198.f});
    UiStyle::Icon("Gem", it, {0.5f, 1.f}, {36.f, 36.f}, Sprite::Icon(UiStyle::Icons::Gem), {48.f, -198.f});
    UiStyle::Label("PerMinute", it, {0.5f, 1.f}, {90.f, 46.f}, "/min", 30.f, {110.f, -198.f}, kTextPerMinute);
    Button* claim =
        UiStyle::PositiveButton("Claim", it, {0.5f, 0.f}, {300.f, 84.f}, "Claim", {0.f, 18.f}, kTextClaim);
    UiStyle::OnClick<&UIDecoController::ClaimRewardIdle>(claim, screen);

    // The tabs, sliding with the list so that they stay at hand when it is closed.
    RectTransform* tabs = UiFactory::CreateElement("Tabs", root, {0.5f, 0.f}, kTabs);
    // With the pivot on the top edge, kTabsClosedY is the height of the strip's top above the
    // screen's bottom, not of its centre.
    tabs->SetPivot({0.5f, 1.f});
    tabs->SetAnchoredPosition({0.f, UIDecoController::kTabsClosedY});
    screen->tfGroupButtonDeco = tabs;
    Button* toggle = UiStyle::RoundButton("Toggle", tabs, {0.5f, 1.f}, 120.f, UiStyle::kYellow,
                                          Sprite::Icon(kArrowUp), {0.f, -20.f});
    // Relies on RoundButton making its icon the first child.
    screen->iconOpen = toggle->transform()->GetChild(0);
    UiStyle::OnClick<&UIDecoController::OpenPopup>(toggle, screen);
    for (int i = 0; i < UIDecoController::kRooms; ++i) {
        // Centres exactly five tabs: tab 0 lies at -408, tab 2 at 0 and tab 4 at 408, with gaps of
        // 14 between tabs 190 wide. Another number of rooms needs another offset than 2.
        const float x = (float(i) - 2.f) * 204.f;
        Button* tab =
            UiStyle::MainButton("Tab" + std::to_string(i), tabs, {0.5f, 0.f}, {190.f, 150.f}, "", {x, 20.f});
        if (Text* caption = tab->GetComponentInChildren<Text>()) caption->gameObject()->SetActive(false);
        // The button's own image becomes invisible but stays in place to take the touch; the
        // pictures laid over it have raycastTarget off so that they do not catch it first.
        tab->GetComponent<Image>()->color = glm::vec4(0.f);
        Image* selected = UiFactory::CreateImage("Selected", tab->transform(), {0.5f, 0.5f}, {190.f, 150.f},
                                                 {0.f, 0.f}, UiStyle::kYellow);
        selected->cornerRadius = 30.f;
        selected->outlineWidth = 5.f;
        selected->outlineColor = UiStyle::Darker(UiStyle::kRibbon, 0.7f);
        selected->raycastTarget = false;
        // The later of two stacked looks, so it hides "Selected" while both are active. The
        // controller gets both under the room's index and has to show one of them.
        Image* unselected = UiFactory::CreateImage("Unselected", tab->transform(), {0.5f, 0.5f},
                                                   {190.f, 150.f}, {0.f, 0.f}, UiStyle::kCream);
        unselected->cornerRadius = 30.f;
        unselected->outlineWidth = 4.f;
        unselected->outlineColor = UiStyle::kCreamOutline;
        unselected->raycastTarget = false;
        screen->btnSelect[size_t(i)] = selected->gameObject();
        screen->btnUnSelect[size_t(i)] = unselected->gameObject();
        Sprite picture;
        // The tab shows the icon of its room's first decoration. Without tables, with fewer rooms
        // than tabs, with an empty room or with an icon that gives no sprite, the picture stays
        // empty and the tab still works. The order of the tests keeps the list accesses in range.
        if (rooms && size_t(i) < rooms->listItemDeco.size() &&
            !rooms->listItemDeco[size_t(i)].listDeco.empty())
            picture = IconSprite(rooms->listItemDeco[size_t(i)].listDeco[0].icon).value_or(Sprite());
        UiStyle::Icon("Icon", tab->transform(), {0.5f, 0.5f}, {110.f, 110.f}, picture)->raycastTarget = false;
        // The listener keeps a Ref and looks the controller up at each press, so a press after the
        // controller is gone does nothing. The index is captured by value, because the loop
        // variable no longer exists when the press comes.
        tab->onClick.AddListener([ref = Ref<UIDecoController>(screen), i] {
            if (UIDecoController* s = ref.Get()) s->BtnSelectDeco(i);
        });
    }

    // The item list.
    Image* panel = UiStyle::Panel("Panel", root, {0.5f, 0.f}, kPanel);
    // Here the pivot is the centre, unlike the tabs: at kPanelClosedY the panel's top edge is 310
    // units higher, half of its 620. Changing the panel's height therefore moves that edge
    // relative to the tabs.
    panel->rectTransform()->SetPivot({0.5f, 0.5f});
    panel->rectTransform()->SetAnchoredPosition({0.f, UIDecoController::kPanelClosedY});
    screen->tfPopupDeco = panel->rectTransform();
    screen->txtTitle = UiStyle::TitleRibbon(panel, "Living Room", -1, 520.f);
    RectTransform* row = UiFactory::CreateElement("Row", panel->transform(), {0.5f, 0.5f},
                                                  {kPanel.x - 40.f, kCard.y}, {0.f, -30.f});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 20.f;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Cards placed under this row are lined up by its layout group, centred and 20 units apart,
    // which is why BuildItem gives them no position.
    screen->tfContent = row;
    return root->gameObject();
}

}  // namespace hm
