/*
 * Builds the level-up popup as a tree of UI objects and hands the parts that change to a UILevelUp
 * component on the root. Build starts from the shared popup window, adds the star with the level
 * number, the two reward cards and a row that scrolls sideways, then stores the level text, the
 * cards and the row's content on the component. That row starts empty: BuildItem is only wrapped
 * in a Template here, so that cards can be made from it later.
 */
#include "game/prefabs/ui/LevelUpPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/AnimScaleLoop.h"
#include "game/progression/UILevelUp.h"
#include "game/ui/BaseUI.h"

namespace hm {

namespace {

constexpr glm::vec2 kPanel{860.f, 1240.f};
constexpr glm::vec2 kItemSize{172.f, 236.f};

// A reward: a light card with the currency's icon (child 0) and the amount (child 1).
GameObject* RewardItem(const char* name, Transform* row, char32_t icon) {
    // The icon is created before the amount because their child indices are the card's layout;
    // anything added belongs after them.
    Image* card = UiStyle::Inset(name, row, {0.5f, 0.5f}, {270.f, 130.f});
    card->raycastTarget = false;
    // The scale loop goes on the icon alone, so the amount beside it stays still.
    UiStyle::Icon("Icon", card->transform(), {0.f, 0.5f}, {100.f, 100.f}, Sprite::Icon(icon), {18.f, 0.f})
        ->gameObject()
        ->AddComponent<AnimScaleLoop>();
    UiStyle::Number("Text", card->transform(), {1.f, 0.5f}, {140.f, 80.f}, "0", 60.f, {-14.f, 2.f});
    return card->gameObject();
}

}  // namespace

// A fresh card is blank: the icon has no sprite and the caption no text until both are filled in.
// The creation order fixes the child indices 0 to 2. The card ignores touches, so it does not take
// a drag meant for the scrolling well behind it.
GameObject* LevelUpPrefab::BuildItem(const Template& /*placement*/, Transform* parent) {
    Image* card = UiStyle::Inset(kItem, parent, {0.5f, 0.5f}, kItemSize);
    card->raycastTarget = false;
    UiStyle::Icon("Icon", card->transform(), {0.5f, 1.f}, {96.f, 96.f}, Sprite(), {0.f, -26.f})
        ->rectTransform()
        ->SetPivot({0.5f, 1.f});
    Image* star = UiStyle::Icon("New", card->transform(), {1.f, 1.f}, {50.f, 50.f},
                                Sprite::Shape(SpriteShape::Star), {-8.f, -8.f});
    star->color = UiStyle::kYellow;
    star->outlineWidth = 3.f;
    star->outlineColor = UiStyle::Darker(UiStyle::kRibbon, 0.7f);
    Text* caption = UiStyle::Label("Text", card->transform(), {0.5f, 0.f}, {kItemSize.x - 12.f, 92.f}, "",
                                   28.f, {0.f, 12.f});
    caption->raycastTarget = false;
    return card->gameObject();
}

GameObject* LevelUpPrefab::Build(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = UiStyle::PopupWindow(kName, parent, kPanel);
    popup.ui->isChangeControl = true;
    GameObject* object = popup.root->gameObject();
    UILevelUp* levelUp = object->AddComponent<UILevelUp>();
    levelUp->popup = popup.ui;
    Transform* panel = popup.panel->transform();
    UiStyle::TitleRibbon(popup.panel, "Level up!", 31, 620.f);

    // The new level in a big star.
    UiStyle::ShapeShadow(panel, SpriteShape::Star, {0.5f, 1.f}, {300.f, 300.f}, {0.f, -90.f}, 12.f);
    Image* star =
        UiFactory::CreateImage("Star", panel, {0.5f, 1.f}, {300.f, 300.f}, {0.f, -90.f}, UiStyle::kYellow);
    star->sprite = Sprite::Shape(SpriteShape::Star);
    star->outlineWidth = 9.f;
    star->outlineColor = UiStyle::Darker(UiStyle::kRibbon, 0.7f);
    star->raycastTarget = false;
    Text* level =
        UiStyle::Number("Text", star->transform(), {0.5f, 0.5f}, {170.f, 130.f}, "2", 110.f, {0.f, -12.f});

    UiStyle::Label("RewardTitle", panel, {0.5f, 1.f}, {700.f, 60.f}, "Reward", 46.f, {0.f, -400.f}, 30);
    // Headings and rows share the top-centre anchor, so their offsets read down the panel: -400
    // and -470 for the rewards, -640 and -710 for the news.
    RectTransform* rewards =
        UiFactory::CreateElement("Rewards", panel, {0.5f, 1.f}, {760.f, 140.f}, {0.f, -470.f});
    // Two 270-wide cards and the 40 gap take 580 of the 760 units; centring splits the other 180
    // evenly.
    auto* rewardRow = rewards->gameObject()->AddComponent<HorizontalLayoutGroup>();
    rewardRow->spacing = 40.f;
    rewardRow->childAlignment = TextAnchor::MiddleCenter;
    GameObject* gold = RewardItem("Gold", rewards, UiStyle::Icons::Gold);
    GameObject* gem = RewardItem("Gem", rewards, UiStyle::Icons::Gem);

    UiStyle::Label("NewsTitle", panel, {0.5f, 1.f}, {700.f, 60.f}, "New items", 46.f, {0.f, -640.f}, 32);
    // The new things in a row that scrolls sideways when it outgrows the panel.
    Image* well = UiStyle::Inset("News", panel, {0.5f, 1.f}, {780.f, 280.f}, {0.f, -710.f});
    // The mask clips cards that scroll past the edge. The 14-unit margins leave a window of 752 by
    // 252 inside the well, enough for cards 236 high.
    RectTransform* viewport =
        UiFactory::CreateElement("Viewport", well->transform(), {0.5f, 0.5f}, {0.f, 0.f});
    viewport->Stretch(14.f, 14.f, 14.f, 14.f);
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = UiFactory::CreateElement("Content", viewport, {0.f, 0.5f}, {0.f, kItemSize.y});
    // Anchored to the viewport's left edge over its full height, with the pivot on the left, the
    // content grows to the right as cards are added.
    content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content->SetPivot({0.f, 0.5f});
    content->SetOffsets({0.f, 0.f}, {0.f, 0.f});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 18.f;
    row->padding = {8.f, 8.f, 0.f, 0.f};
    row->childAlignment = TextAnchor::MiddleLeft;
    // The width follows the cards: three need 16 + 3 * 172 + 2 * 18 = 568 units and fit, four need
    // 758 and pass the 752 visible, so scrolling starts there.
    row->fitToContent = true;
    auto* scroll = well->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = true;
    scroll->vertical = false;

    Button* ok = UiStyle::PositiveButton("BtnOk", panel, {0.5f, 0.f}, {420.f, 130.f}, "OK", {0.f, 56.f}, 102);
    popup.ui->backButton = ok;
    // The listener holds Refs and tests each one when pressed, so if one target is gone the other
    // is still told to hide.
    const Ref<UILevelUp> self(levelUp);
    const Ref<BaseUI> ui(popup.ui);
    ok->onClick.AddListener([self, ui] {
        if (UILevelUp* l = self.Get()) l->HidePopup();
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
    });

    levelUp->txtLevel = level;
    levelUp->listItemNew = {Ref<GameObject>(gold), Ref<GameObject>(gem)};
    levelUp->itemNew = Template(kItem, &LevelUpPrefab::BuildItem);
    levelUp->content = content;
    return object;
}

}  // namespace hm
