/*
 * Builds the HUD's tree under a canvas and hands its working parts to UIMain. Small helpers make
 * one side button, counter, boost slot or developer button each; HudPrefab::Build places them,
 * wires the clicks whose targets live in this same tree, fills UIMain's fields and sorts the
 * objects into its groups. Parts are found again by child index or by name, so the order and the
 * names used by the helpers matter. Two free functions then add the HUD, the mission panel and the
 * level-up popup to a canvas, and later siblings are drawn over earlier ones.
 */
#include "game/prefabs/ui/HudPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIController.h"
#include "game/farm/SpecialCountdown.h"
#include "game/prefabs/ui/LevelUpPrefab.h"
#include "game/prefabs/ui/MissionPrefab.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/AnimNoti.h"
#include "game/progression/UILevelUp.h"
#include "game/progression/UIMission.h"
#include "game/rewards/RewardTexts.h"
#include "game/ui/BaseUI.h"
#include "game/ui/FreeCoinsButton.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMiniMap.h"

namespace hm {

namespace {

namespace Icons {
constexpr char32_t Storage = 0x1F4E6;
constexpr char32_t Oder = 0x1F4CB;
constexpr char32_t Wheel = 0x1F3A1;
constexpr char32_t Shop = 0x1F6D2;
constexpr char32_t Deco = 0x1F6CB;
constexpr char32_t Map = 0x1F5FA;
constexpr char32_t Zoom = 0x1F50D;
constexpr char32_t Gift = 0x1F381;
constexpr char32_t Boost = 0x1F680;
}  // namespace Icons

constexpr float kButton = 128.f;
// The distance from one slot to the next. Between buttons of 128 it leaves 50 for the caption.
// Five slots span 4 * 178 + 128 = 840, which fits the right column's height of 900; a sixth would
// not.
constexpr float kColumnStep = 178.f;
const glm::vec4 kTrack{0.36f, 0.25f, 0.16f, 0.85f};
const glm::vec4 kExpFill{0.44f, 0.82f, 0.98f, 1.f};

// A round side button with its icon (child 0), a caption under it, and a red dot (hidden) when
// the button has notifications.
Button* SideButton(const std::string& name, Transform* column, int slot, char32_t icon, glm::vec4 color,
                   const std::string& caption, int languageRow, bool withDot) {
    Button* button = UiStyle::RoundButton(name, column, {0.5f, 1.f}, kButton, color, Sprite::Icon(icon),
                                          {0.f, -kColumnStep * float(slot)});
    // Relies on RoundButton putting the icon at child 0, and replaces the size it was given there.
    button->transform()->GetChild(0)->GetComponent<RectTransform>()->SetSizeDelta({86.f, 86.f});
    Text* label = UiStyle::Number("Caption", button->transform(), {0.5f, 0.f}, {190.f, 44.f}, caption, 30.f,
                                  {0.f, -26.f}, languageRow);
    // Captions, dots and marks are no raycast targets, so they never catch a touch themselves
    // where they lie over or beside the button.
    label->raycastTarget = false;
    if (withDot) {
        Image* dot = UiFactory::CreateImage("Noti", button->transform(), {1.f, 1.f}, {44.f, 44.f},
                                            {-4.f, -4.f}, UiStyle::kRed);
        dot->sprite = Sprite::Shape(SpriteShape::Circle);
        dot->outlineWidth = 4.f;
        dot->outlineColor = UiStyle::kWhite;
        dot->raycastTarget = false;
        Text* mark = UiStyle::Number("Text", dot->transform(), {0.5f, 0.5f}, {40.f, 40.f}, "!", 30.f);
        mark->raycastTarget = false;
        dot->gameObject()->AddComponent<AnimNoti>();
        // Starts switched off. UIMain gets hold of it through Dot, which looks for the name
        // "Noti", so the two must be renamed together.
        dot->gameObject()->SetActive(false);
    }
    return button;
}

// Gives null for a button made without a dot. The four buttons Build passes in are all made with
// one.
GameObject* Dot(Button* button) {
    Transform* dot = button->transform()->Find("Noti");
    return dot ? dot->gameObject() : nullptr;
}

// A counter: a cream pill with the amount, and the currency's icon over its left end.
struct Counter {
    // The root is what goes into UIMain's groups; the icon and the text go into its fields.
    RectTransform* root;
    Transform* icon;
    Text* text;
};

Counter CounterPill(const std::string& name, Transform* parent, glm::vec2 position, float width,
                    char32_t icon) {
    RectTransform* root = UiFactory::CreateElement(name, parent, {1.f, 1.f}, {width, 84.f}, position);
    Image* pill = UiStyle::Panel("Pill", root, {0.5f, 0.5f}, {width, 76.f});
    // Half the pill's height of 76, for fully rounded ends.
    pill->cornerRadius = 38.f;
    pill->outlineWidth = 5.f;
    pill->raycastTarget = false;
    Image* image = UiStyle::Icon("Icon", root, {0.f, 0.5f}, {96.f, 96.f}, Sprite::Icon(icon), {-44.f, 0.f});
    // The text is 100 narrower than the pill to leave room for the icon at the left and the plus
    // at the right: 110 for the gold counter of 210, 90 for the gem counter of 190.
    Text* text = UiStyle::Number("Text", root, {0.5f, 0.5f}, {width - 100.f, 70.f}, "0", 50.f, {6.f, 2.f});
    text->raycastTarget = false;
    // The plus at the right end opens the currency's shop.
    Button* plus = UiStyle::RoundButton("BtnPlus", root, {1.f, 0.5f}, 56.f, UiStyle::kGreen,
                                        Sprite::Shape(SpriteShape::Plus), {4.f, 0.f});
    if (auto* mark = plus->transform()->GetChild(0)->GetComponent<Image>()) mark->color = UiStyle::kWhite;
    // The plus button is not part of the result and has no listener yet. Code that wires it has to
    // find "BtnPlus" under the root.
    return {root, image->transform(), text};
}

// The boost's slot: the button that offers it while none runs, and in its place while one runs
// the indicator with the time left.
struct Boost {
    GameObject* slot;
    SpecialCountdown* countdown;
};

// Both looks of the boost share one root that takes a single slot of the column, so swapping them
// moves nothing else.
Boost BoostSlot(Transform* column, int slot) {
    RectTransform* root = UiFactory::CreateElement("Boost", column, {0.5f, 1.f}, {kButton, kButton},
                                                   {0.f, -kColumnStep * float(slot)});
    root->SetPivot({0.5f, 1.f});
    // Slot 0, because the root already carries the column offset. Passing the slot on would apply
    // it twice: for slot 3, 534 for the root and another 534 for the button.
    Button* button = SideButton("BtnBoost", root, 0, Icons::Boost, UiStyle::kGreen, "x2 EXP",
                                RewardTexts::kDoubleExp, false);
    Image* running = UiFactory::CreateImage("Running", root, {0.5f, 1.f}, {kButton, kButton}, {0.f, 0.f},
                                            UiStyle::kYellow);
    running->sprite = Sprite::Shape(SpriteShape::Circle);
    running->outlineWidth = 9.f;
    running->outlineColor = UiStyle::kGreen;
    running->shadowColor = UiStyle::kShadow;
    running->shadowOffset = {0.f, -8.f};
    running->shadowSoftness = 10.f;
    running->raycastTarget = false;
    UiStyle::Icon("Icon", running->transform(), {0.5f, 0.5f}, {76.f, 76.f}, Sprite::Icon(Icons::Boost));
    Text* left = UiStyle::Number("Text", running->transform(), {0.5f, 0.f}, {200.f, 50.f}, "30:00", 38.f,
                                 {0.f, -28.f});
    left->raycastTarget = false;
    Text* mark = UiStyle::Number("X2", running->transform(), {1.f, 1.f}, {80.f, 50.f}, "x2", 36.f,
                                 {-6.f, -4.f}, RewardTexts::kDouble);
    mark->raycastTarget = false;
    // The slot starts with the button showing and the indicator off. The "30:00" above is only the
    // text it is built with.
    running->gameObject()->SetActive(false);
    // The countdown sits on the slot's root and not on either of the two looks, so switching one
    // of them off does not switch off the component that controls them.
    auto* countdown = root->gameObject()->AddComponent<SpecialCountdown>();
    countdown->boostButton = button->gameObject();
    countdown->boost = running->gameObject();
    countdown->countdownText = left;
    return {root->gameObject(), countdown};
}

// Slots are 90 apart for buttons 72 high, so three of them span 2 * 90 + 72 = 252 of the "Test"
// group's 260.
Button* TestButton(const std::string& name, Transform* parent, int slot, const std::string& label,
                   int languageRow) {
    return UiStyle::MainButton(name, parent, {0.5f, 1.f}, {170.f, 72.f}, label, {0.f, -90.f * float(slot)},
                               languageRow);
}

}  // namespace

// The placement is ignored: the root is stretched over its parent. UIMain is added early because
// the click handlers and the groups further down need it.
GameObject* HudPrefab::Build(const Template& /*placement*/, Transform* parent) {
    RectTransform* root = UiFactory::CreateElement(kName, parent, {0.5f, 0.5f}, {0.f, 0.f});
    root->Stretch();
    GameObject* object = root->gameObject();
    object->AddComponent<CanvasGroup>();
    BaseUI* popup = object->AddComponent<BaseUI>();
    popup->isShow = true;
    UIMain* hud = object->AddComponent<UIMain>();
    hud->popup = popup;

    // The level badge: a star with the level, and the experience track beside it.
    RectTransform* level = UiFactory::CreateElement("Level", root, {0.f, 1.f}, {360.f, 160.f}, {28.f, -36.f});
    // Built before the star, which overlaps the bar's left end and so is drawn over it.
    Image* bar = UiFactory::CreateImage("Bar", level, {0.f, 0.5f}, {240.f, 60.f}, {100.f, 0.f}, kTrack);
    bar->cornerRadius = 30.f;
    bar->outlineWidth = 5.f;
    bar->outlineColor = UiStyle::kInk;
    bar->raycastTarget = false;
    Image* fill =
        UiFactory::CreateImage("Fill", bar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, kExpFill);
    fill->rectTransform()->Stretch(6.f, 6.f, 6.f, 6.f);
    // The fill is inset by 6 on each side, so its radius is the bar's 30 less 6. This keeps the
    // gap even around the corners.
    fill->cornerRadius = 24.f;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::Left;
    // Empty until UIMain sets it through imgFillLevel. The fill grows from the left, out from
    // under the star.
    fill->fillAmount = 0.f;
    fill->raycastTarget = false;
    // Shifted 30 to the right of the bar's middle, away from the end the star covers.
    Text* exp = UiStyle::Number("Text", bar->transform(), {0.5f, 0.5f}, {160.f, 52.f}, "", 34.f, {30.f, 1.f});
    exp->raycastTarget = false;
    // The shadow has the badge's size and place and is created first, so that it lies beneath the
    // star.
    UiStyle::ShapeShadow(level, SpriteShape::Star, {0.f, 0.5f}, {156.f, 156.f}, {0.f, 0.f}, 7.f);
    Image* badge =
        UiFactory::CreateImage("Badge", level, {0.f, 0.5f}, {156.f, 156.f}, {0.f, 0.f}, UiStyle::kYellow);
    badge->sprite = Sprite::Shape(SpriteShape::Star);
    badge->outlineWidth = 6.f;
    badge->outlineColor = UiStyle::Darker(UiStyle::kRibbon, 0.7f);
    badge->raycastTarget = false;
    Text* levelText =
        UiStyle::Number("Text", badge->transform(), {0.5f, 0.5f}, {90.f, 70.f}, "1", 54.f, {0.f, -6.f});
    levelText->raycastTarget = false;

    // The counters end short of the top-right corner, which the settings gear takes.
    const Counter gold = CounterPill("Gold", root, {-440.f, -74.f}, 210.f, UiStyle::Icons::Gold);
    const Counter gem = CounterPill("Gem", root, {-200.f, -74.f}, 190.f, UiStyle::Icons::Gem);

    // The farm's two columns of buttons.
    RectTransform* left =
        UiFactory::CreateElement("FarmLeft", root, {0.f, 1.f}, {190.f, 720.f}, {20.f, -470.f});
    // In these calls the number after the caption is its language row, and the last argument says
    // whether the button gets a dot.
    Button* storage = SideButton("BtnStorage", left, 0, Icons::Storage, UiStyle::kBlue, "Storage", 14, true);
    // The storage button has a CanvasGroup and a BaseUI of its own, which gives it a shown state
    // apart from the HUD's.
    storage->gameObject()->AddComponent<CanvasGroup>();
    storage->gameObject()->AddComponent<BaseUI>()->isShow = true;
    Button* oder = SideButton("BtnOder", left, 1, Icons::Oder, UiStyle::kRibbon, "Orders", 15, true);
    Button* spin = SideButton("BtnSpin", left, 2, Icons::Wheel, UiStyle::kPurple, "Fortune wheel", 57, true);
    const Boost boost = BoostSlot(left, 3);

    RectTransform* right =
        UiFactory::CreateElement("FarmRight", root, {1.f, 1.f}, {190.f, 900.f}, {-20.f, -236.f});
    Button* shop = SideButton("BtnShop", right, 0, Icons::Shop, UiStyle::kGreen, "Shop", 16, false);
    Button* deco = SideButton("BtnDeco", right, 1, Icons::Deco, UiStyle::kRibbon, "Decorate", 72, true);
    Button* map = SideButton("BtnMiniMap", right, 2, Icons::Map, UiStyle::kBlue, "Map", 157, false);
    Button* zoom = SideButton("BtnZoom", right, 3, Icons::Zoom, UiStyle::kYellow, "Zoom", 158, false);
    Button* coins = SideButton("BtnFreeCoins", right, 4, Icons::Gift, UiStyle::kRed, "Free", 26, false);
    auto* pulse = coins->gameObject()->AddComponent<FreeCoinsButton>();
    pulse->isUseAnimation = true;
    pulse->endScale = 1.12f;
    pulse->duration = 0.6f;
    // The mini map's component lives on its button, so the click below has a target inside the
    // HUD's own tree.
    auto* miniMap = map->gameObject()->AddComponent<UIMiniMap>();

    RectTransform* test = UiFactory::CreateElement("Test", root, {0.f, 0.f}, {190.f, 260.f}, {20.f, 420.f});
    Button* testExp = TestButton("BtnTestExp", test, 0, "+EXP", 161);
    Button* testGold = TestButton("BtnTestGold", test, 1, "+GOLD", 162);
    Button* testGem = TestButton("BtnTestGem", test, 2, "+GEM", 163);

    // Only clicks handled by UIMain or UIMiniMap are connected here, as both already exist at this
    // point.
    UiStyle::OnClick<&UIMain::BtnZoom>(zoom, hud);
    UiStyle::OnClick<&UIMain::btnDeco>(deco, hud);
    UiStyle::OnClick<&UIMiniMap::Open>(map, miniMap);
    UiStyle::OnClick<&UIMain::TestExp>(testExp, hud);
    UiStyle::OnClick<&UIMain::TestGold>(testGold, hud);
    UiStyle::OnClick<&UIMain::TestGem>(testGem, hud);

    hud->txtGold = gold.text;
    hud->txtGem = gem.text;
    hud->txtLevel = levelText;
    hud->txtExpLevel = exp;
    hud->imgFillLevel = fill;
    hud->storeHouse = storage->transform();
    hud->iconExp = badge->transform();
    hud->iconGold = gold.icon;
    hud->iconGem = gem.icon;
    // The dots are looked up by name here, so these lines have to come after the buttons are
    // built.
    hud->iconNotiStorage = Dot(storage);
    hud->iconNotiOder = Dot(oder);
    hud->iconNotiSpin = Dot(spin);
    hud->iconNotiDeco = Dot(deco);
    GameObject* columns[] = {left->gameObject(), right->gameObject()};
    GameObject* counters[] = {gold.root->gameObject(), gem.root->gameObject()};
    for (GameObject* o : columns) {
        // The two loops differ only in their last list: the columns go to OffUIMachine, the
        // counters to UIDecor. One object sits in several lists, so a change made through one
        // group shows in the others too. A new column or counter belongs in the matching array.
        hud->AllButtonUI.emplace_back(o);
        hud->UIFarm.emplace_back(o);
        hud->OffUIMachine.emplace_back(o);
    }
    for (GameObject* o : counters) {
        hud->AllButtonUI.emplace_back(o);
        hud->UIFarm.emplace_back(o);
        hud->UIDecor.emplace_back(o);
    }
    for (Button* b : {spin, shop, deco, coins}) hud->AllUITutorial.emplace_back(b->gameObject());
    // The whole slot goes in, not just its button. Hiding it covers both looks, whichever
    // SpecialCountdown is showing.
    hud->AllUITutorial.emplace_back(boost.slot);
    // One entry for the parent of the three developer buttons is enough to switch them together.
    hud->TestButtons.emplace_back(test->gameObject());
    return object;
}

// The HUD is built first, so the mission panel is drawn over it. Without a controller the HUD is
// still built and returned, only not registered anywhere.
ProgressionInterface AddProgressionInterface(Transform* canvas, UIController* controller) {
    ProgressionInterface built;
    const Template none;
    // Build returns the root object, and UIMain is one of the components on it.
    built.hud = HudPrefab::Build(none, canvas)->GetComponent<UIMain>();
    built.mission = MissionPrefab::Build(none, canvas)->GetComponent<UIMission>();
    if (controller) controller->UIMain = built.hud;
    return built;
}

// Returns the component on the popup's root, so the caller needs no lookup of its own.
UILevelUp* AddLevelUpPopup(Transform* canvas) {
    return LevelUpPrefab::Build(Template(), canvas)->GetComponent<UILevelUp>();
}

}  // namespace hm
