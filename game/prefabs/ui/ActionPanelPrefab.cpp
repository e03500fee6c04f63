#include "game/prefabs/ui/ActionPanelPrefab.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIAction.h"

namespace hm {
namespace {

using namespace UiStyle;

enum class Badge { None, Stock, Price };

struct ButtonLook {
    const char* name;
    glm::vec4 color;
    char32_t icon;  // until a record brings its own
    const char* caption;
    int languageRow;
    Badge badge;
    char32_t corner;  // a small badge at the top right (an advertisement, a speed-up), or 0
};

// In the order of UIAction's button list.
const std::array<ButtonLook, UIAction::kButtonCount> kLooks{{
    {"BtnSeed", kYellow, Icons::Sprout, "Sow", 18, Badge::None, 0},
    {"BtnWater", kBlue, Icons::Droplet, "Water", 20, Badge::Price, 0},
    {"BtnHarvest", kYellow, Icons::Basket, "Harvest", 19, Badge::None, 0},
    {"BtnAnimalEat", kYellow, Icons::Hay, "Feed", 21, Badge::Stock, 0},
    {"BtnAnimalHarvest", kYellow, Icons::Egg, "Collect", 22, Badge::None, 0},
    {"BtnReduceTimeAnimalGem", kGreen, Icons::FastForward, "Speed up", 24, Badge::Price, Icons::Stopwatch},
    {"BtnHarvestTree", kYellow, Icons::Apple, "Harvest", 19, Badge::None, 0},
    {"BtnHarvestAds", kPurple, Icons::Video, "Finish now", 88, Badge::None, 0},
    {"BtnReduceTimeAnimalAds", kPurple, Icons::FastForward, "Watch ad", 25, Badge::None, Icons::Video},
    {"BtnReduceTimeFruitGem", kGreen, Icons::FastForward, "Speed up", 24, Badge::Price, 0},
    {"BtnReduceTimeFruitAds", kPurple, Icons::Video, "Watch ad", 25, Badge::None, 0},
}};

// A dark rounded pill under a badge's number, drawn as part of the icon so the number (a later
// sibling) sits on top of it.
void Pill(Transform* icon, glm::vec2 position, float width) {
    Image* pill = UiFactory::CreateImage("Pill", icon, {0.5f, 0.5f}, {width, 66.f}, position,
                                         glm::vec4(0.24f, 0.16f, 0.1f, 0.85f));
    pill->cornerRadius = 33.f;
    pill->outlineWidth = 4.f;
    pill->outlineColor = kCream;
    pill->raycastTarget = false;
}

Button* ActionButton(Transform* row, const ButtonLook& look) {
    const float d = ActionPanelPrefab::kButtonSize;
    Button* button = RoundButton(look.name, row, {0.5f, 0.5f}, d, look.color, Sprite::Icon(look.icon));
    Transform* face = button->transform();
    auto* icon = face->GetChild(0)->GetComponent<RectTransform>();
    const bool stock = look.badge == Badge::Stock;
    const bool price = look.badge == Badge::Price;
    // With a badge the picture moves up to make room for it at the bottom of the circle.
    const float iconY = stock || price ? d * 0.09f : 0.f;
    icon->SetSizeDelta(glm::vec2(stock || price ? d * 0.5f : d * 0.56f));
    icon->SetAnchoredPosition({0.f, iconY});

    // Children 1 and 2: the feed stock and the gem price (empty until a record sets them).
    const float badgeY = -d * 0.5f + 42.f;
    if (stock || price) Pill(icon, {0.f, badgeY - iconY}, price ? 156.f : 140.f);
    Text* stockText = Number("Stock", face, {0.5f, 0.5f}, {130.f, 60.f}, "", 44.f, {0.f, badgeY});
    Text* priceText = Number("Price", face, {0.5f, 0.5f}, {90.f, 60.f}, "", 44.f, {-24.f, badgeY});
    stockText->gameObject()->SetActive(stock);
    priceText->gameObject()->SetActive(price);
    if (price) {
        priceText->alignment = TextAnchor::MiddleRight;
        Icon("Gem", priceText->transform(), {1.f, 0.5f}, {50.f, 50.f}, Sprite::Icon(Icons::Gem), {54.f, 0.f});
    }
    if (look.corner) Icon("Corner", face, {1.f, 1.f}, {84.f, 84.f}, Sprite::Icon(look.corner), {14.f, 14.f});

    // The caption under the circle.
    Number("Caption", face, {0.5f, 0.f}, {290.f, 70.f}, look.caption, 46.f, {0.f, -84.f}, look.languageRow);
    return button;
}

}  // namespace

GameObject* ActionPanelPrefab::Build(const Template& /*values*/, Transform* parent) {
    // A band along the bottom of the screen, above the HUD's bottom bar.
    RectTransform* root = UiFactory::CreateElement("UIAction", parent, {0.5f, 0.f}, {0.f, 0.f});
    root->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    root->SetSizeDelta({0.f, kButtonSize + 120.f});
    root->SetAnchoredPosition({0.f, 250.f});
    GameObject* object = root->gameObject();
    auto* group = object->AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    group->interactable = false;
    object->AddComponent<BaseUI>();
    UIAction* panel = object->AddComponent<UIAction>();

    RectTransform* row = UiFactory::CreateElement("Row", root, {0.5f, 1.f}, {0.f, kButtonSize});
    row->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    row->SetSizeDelta({-60.f, kButtonSize});
    row->SetAnchoredPosition({0.f, 0.f});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 80.f;
    layout->childAlignment = TextAnchor::MiddleCenter;

    for (const ButtonLook& look : kLooks) {
        Button* button = ActionButton(row, look);
        button->gameObject()->SetActive(false);
        panel->listBtnAction.emplace_back(button);
    }
    return object;
}

}  // namespace hm
