/*
 * Makes the shared interface pieces by asking UiFactory for the bare element and then setting the
 * colours, outlines, shadows and components that give the look. The makers build on each other:
 * captioned buttons share CaptionButton, CloseButton restyles a RoundButton, TitleRibbon restyles
 * a Number, and text with a language row goes through Localize. Some of them count on child order,
 * so a caption or icon has to stay child 0 of its button. No panel action is attached here: a
 * button comes back with only its sound and squeeze.
 */
#include "game/prefabs/ui/UiStyle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/AnimButton.h"
#include "game/presentation/CanvasReferenceScaler.h"
#include "game/presentation/ItemChangeLanguage.h"
#include "game/presentation/SoundClick.h"
#include "game/ui/BaseUI.h"

namespace hm::UiStyle {

Canvas* GameCanvas(const std::string& name, int sortingOrder) {
    Canvas* canvas = UiFactory::CreateCanvas(name, sortingOrder);
    canvas->gameObject()->AddComponent<CanvasReferenceScaler>();
    return canvas;
}

// Scales the colour channels and keeps alpha, so a rim made from a fill is as opaque as the fill.
// With 0.6, a red of 0.87 becomes 0.522.
glm::vec4 Darker(glm::vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Overrides only the three colours; the corner radius, outline width and shadow shape stay as
// CreatePanel sets them.
Image* Panel(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
             glm::vec2 position) {
    Image* panel = UiFactory::CreatePanel(name, parent, anchor, size, position);
    panel->color = kCream;
    panel->outlineColor = kCreamOutline;
    panel->shadowColor = kShadow;
    return panel;
}

Image* Inset(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
             glm::vec2 position) {
    Image* inset = UiFactory::CreateImage(name, parent, anchor, size, position, kInset);
    inset->cornerRadius = 30.f;
    inset->outlineWidth = 4.f;
    inset->outlineColor = Darker(kInset, 0.82f);
    return inset;
}

Image* ShapeShadow(Transform* parent, SpriteShape shape, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                   float drop) {
    // The drop is given as a positive number and subtracted, since y grows upwards: a shape at y
    // 50 with a drop of 10 gets its shadow at y 40.
    Image* shadow =
        UiFactory::CreateImage("Shadow", parent, anchor, size, position + glm::vec2(0.f, -drop), kShadow);
    shadow->sprite = Sprite::Shape(shape);
    shadow->raycastTarget = false;
    return shadow;
}

// A negative row, the default of the makers, means the text stays as given; row 0 is a real row.
// Call it once per label, as each call adds another component.
void Localize(Text* label, int languageRow) {
    if (!label || languageRow < 0) return;
    label->gameObject()->AddComponent<ItemChangeLanguage>()->idLanguage = languageRow;
}

Text* TitleRibbon(Image* panel, const std::string& text, int languageRow, float width) {
    // Astride the top edge: half over the panel, half above it.
    Image* ribbon = UiFactory::CreateImage("Title", panel->transform(), {0.5f, 1.f}, {width, 124.f},
                                           {0.f, 62.f}, kRibbon);
    ribbon->cornerRadius = 40.f;
    ribbon->outlineWidth = 7.f;
    ribbon->outlineColor = Darker(kRibbon, 0.6f);
    ribbon->shadowColor = kShadow;
    ribbon->shadowOffset = {0.f, -8.f};
    ribbon->shadowSoftness = 12.f;
    ribbon->raycastTarget = false;
    // The text box is 60 narrower than the ribbon, so at the default width of 560 the title gets
    // 500 and keeps 30 free on either side.
    Text* title = Number("Text", ribbon->transform(), {0.5f, 0.5f}, {width - 60.f, 110.f}, text, 64.f,
                         {0.f, 4.f}, languageRow);
    title->outlineColor = Darker(kRibbon, 0.45f);
    return title;
}

Text* Label(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
            const std::string& text, float fontSize, glm::vec2 position, int languageRow) {
    Text* label = UiFactory::CreateText(name, parent, anchor, size, text, fontSize, kInk, position);
    label->bold = true;
    label->bestFit = true;
    // The floor for best fit: a 48-unit label may shrink to 28.8 and no further.
    label->minFontSize = fontSize * 0.6f;
    Localize(label, languageRow);
    return label;
}

Text* Number(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
             const std::string& text, float fontSize, glm::vec2 position, int languageRow) {
    Text* number = UiFactory::CreateText(name, parent, anchor, size, text, fontSize, kWhite, position);
    number->bold = true;
    number->bestFit = true;
    number->minFontSize = fontSize * 0.5f;
    // Without wrapping, a long number has to shrink on its one line, which is why its floor is
    // lower than a Label's.
    number->wrap = false;
    // Rim and shadow follow the requested font size, not the size best fit ends at: 56 gives a rim
    // of 6.16 and a shadow 3.92 lower.
    number->outlineWidth = fontSize * 0.11f;
    number->outlineColor = kInk;
    number->shadowColor = glm::vec4(0.f, 0.f, 0.f, 0.3f);
    number->shadowOffset = {0.f, -fontSize * 0.07f};
    Localize(number, languageRow);
    return number;
}

Image* Icon(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size, Sprite icon,
            glm::vec2 position) {
    Image* image = UiFactory::CreateImage(name, parent, anchor, size, position, kWhite);
    image->sprite = icon;
    image->preserveAspect = true;
    // An icon takes no touch itself, so one lying on a button leaves the press to the button's
    // face.
    image->raycastTarget = false;
    return image;
}

namespace {

// The common body of the three captioned buttons, which differ only in the colour they pass.
Button* CaptionButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                      const std::string& label, glm::vec4 color, glm::vec2 position, int languageRow) {
    Button* button = UiFactory::CreateButton(name, parent, anchor, size, label, color, position);
    button->gameObject()->AddComponent<SoundClick>();
    button->gameObject()->AddComponent<AnimButton>();
    // Relies on CreateButton putting the caption at child 0. If no Text is found there, the button
    // keeps the factory's caption style and is not localized.
    if (auto* caption = button->transform()->GetChild(0)->GetComponent<Text>()) {
        caption->outlineWidth = 5.f;
        // The caption follows the button's height up to a cap: a height of 100 gives 42, while 160
        // would give 67.2 and gets 64.
        caption->fontSize = std::min(size.y * 0.42f, 64.f);
        Localize(caption, languageRow);
    }
    return button;
}

}  // namespace

Button* MainButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                   const std::string& label, glm::vec2 position, int languageRow) {
    return CaptionButton(name, parent, anchor, size, label, kYellow, position, languageRow);
}

Button* PositiveButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                       const std::string& label, glm::vec2 position, int languageRow) {
    return CaptionButton(name, parent, anchor, size, label, kGreen, position, languageRow);
}

Button* RefusalButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                      const std::string& label, glm::vec2 position, int languageRow) {
    return CaptionButton(name, parent, anchor, size, label, kRed, position, languageRow);
}

Button* RoundButton(const std::string& name, Transform* parent, glm::vec2 anchor, float diameter,
                    glm::vec4 color, Sprite icon, glm::vec2 position) {
    Image* face = UiFactory::CreateImage(name, parent, anchor, {diameter, diameter}, position, color);
    face->sprite = Sprite::Shape(SpriteShape::Circle);
    // The minimum of 5 takes over below a diameter of about 111, so the 110-unit close button has
    // a rim of 5 rather than 4.95.
    face->outlineWidth = std::max(5.f, diameter * 0.045f);
    face->outlineColor = Darker(color, 0.6f);
    face->shadowColor = kShadow;
    face->shadowOffset = {0.f, -diameter * 0.06f};
    face->shadowSoftness = diameter * 0.08f;
    Button* button = face->gameObject()->AddComponent<Button>();
    face->gameObject()->AddComponent<SoundClick>();
    face->gameObject()->AddComponent<AnimButton>();
    // Has to be the face's first child: CloseButton looks for it at child 0.
    Icon("Icon", face->transform(), {0.5f, 0.5f}, glm::vec2(diameter * 0.6f), icon);
    return button;
}

Button* CloseButton(Image* panel) {
    Button* close = RoundButton("BtnClose", panel->transform(), {1.f, 1.f}, 110.f, kRed,
                                Sprite::Shape(SpriteShape::Cross), {30.f, 30.f});
    // RoundButton made the cross 66 units wide (0.6 of 110); it is cut to 52 and given a rim of
    // its own.
    if (auto* cross = close->transform()->GetChild(0)->GetComponent<Image>()) {
        cross->rectTransform()->SetSizeDelta({52.f, 52.f});
        cross->outlineWidth = 4.f;
        cross->outlineColor = Darker(kRed, 0.5f);
    }
    return close;
}

Button* CloseButton(const Popup& popup) {
    Button* close = CloseButton(popup.panel);
    // Ties the back key to this cross; the overload taking only a panel leaves that out. What a
    // press does is still for the caller to wire with OnClick.
    popup.ui->backButton = close;
    return close;
}

Popup PopupWindow(const std::string& name, Transform* parent, glm::vec2 panelSize, glm::vec2 panelPosition) {
    Popup popup;
    popup.root = UiFactory::CreateElement(name, parent, {0.5f, 0.5f}, {0.f, 0.f});
    popup.root->Stretch();
    GameObject* root = popup.root->gameObject();
    // Hidden from the first frame: the start-up fade-out then has nothing to fade.
    auto* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    group->interactable = false;
    // Made before the panel so that it draws behind it and the child order holds. It starts with
    // no size because Stretch fits it to the root, and it keeps its touch target so that it can
    // block what lies behind.
    Image* backdrop =
        UiFactory::CreateImage("Backdrop", popup.root, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, kDim);
    backdrop->rectTransform()->Stretch();
    popup.panel = Panel("Panel", popup.root, {0.5f, 0.5f}, panelSize, panelPosition);
    popup.ui = root->AddComponent<BaseUI>();
    popup.ui->isPopup = true;
    popup.ui->soundOpen = true;
    popup.ui->soundClose = true;
    // Only the panel is handed over for the pop-in, so the backdrop is not part of it.
    popup.ui->PopupShow = popup.panel->transform();
    return popup;
}

}  // namespace hm::UiStyle
