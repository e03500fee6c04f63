/*
 * Assembles interface trees from small builders: MakeRect makes the object, CreateElement places
 * it, CreateImage and CreateText add a component, and the larger controls combine these. The
 * returned component sits on the root of the new tree, so callers can move or extend the whole
 * control through it. Inner measures are computed once from the size passed in; corner radii, for
 * example, do not follow a later resize. The order in which children are created matters, because
 * the header documents them by index.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hm::UiFactory {
namespace {

// Scales the colour but keeps alpha: kPanel at 0.8 gives (0.8, 0.768, 0.688, 1).
glm::vec4 Darker(glm::vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The cast relies on CreateWith<RectTransform> giving the object a RectTransform as its transform.
RectTransform* MakeRect(const std::string& name, Transform* parent) {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

}  // namespace

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::CreateWith<RectTransform>(name);
    o->AddComponent<CanvasScaler>();
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Comes last, so this layout pass runs with the scaler attached and the sorting order set.
    canvas->UpdateLayout();
    return canvas;
}

RectTransform* CreateElement(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                             glm::vec2 position) {
    RectTransform* rt = MakeRect(name, parent);
    rt->Place(anchor, size, position);
    return rt;
}

Image* CreateImage(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 position, glm::vec4 color) {
    Image* image = CreateElement(name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* CreatePanel(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 position) {
    Image* panel = CreateImage(name, parent, anchor, size, position, Look::kPanel);
    panel->cornerRadius = 44.f;
    panel->outlineWidth = 7.f;
    panel->outlineColor = Look::kOutline;
    panel->shadowColor = Look::kShadow;
    panel->shadowOffset = {0.f, -12.f};
    panel->shadowSoftness = 22.f;
    return panel;
}

Text* CreateText(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                 const std::string& text, float fontSize, glm::vec4 color, glm::vec2 position) {
    Text* label = CreateElement(name, parent, anchor, size, position)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

Button* CreateButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                     const std::string& label, glm::vec4 color, glm::vec2 position) {
    Image* face = CreateImage(name, parent, anchor, size, position, color);
    // Proportions follow the height: a button 100 units high gets a corner radius of 32 and a
    // label of at most 42.
    face->cornerRadius = size.y * 0.32f;
    face->outlineWidth = 6.f;
    face->outlineColor = Darker(color, 0.62f);
    face->shadowColor = Look::kShadow;
    face->shadowOffset = {0.f, -9.f};
    face->shadowSoftness = 12.f;
    Button* button = face->gameObject()->AddComponent<Button>();
    Text* text =
        CreateText("Label", face->transform(), {0.5f, 0.5f}, size, label, size.y * 0.42f, glm::vec4(1.f));
    // Replaces the centred placement made by CreateText, so the label follows the button's
    // rectangle with a margin inside the outline.
    text->rectTransform()->Stretch(16.f, 8.f, 16.f, 8.f);
    text->bold = true;
    // Makes the font size above an upper limit, so a long label shrinks to fit.
    text->bestFit = true;
    text->outlineWidth = 4.f;
    text->outlineColor = Darker(color, 0.45f);
    return button;
}

Slider* CreateSlider(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position) {
    RectTransform* root = CreateElement(name, parent, anchor, size, position);
    Slider* slider = root->gameObject()->AddComponent<Slider>();
    const float trackHeight = size.y * 0.4f;
    Image* track = CreateImage("Track", root, {0.5f, 0.5f}, {size.x, trackHeight}, {0.f, 0.f},
                               Darker(Look::kPanel, 0.8f));
    // With x anchors at both ends, the size delta is added to the parent's width. A 400 × 60
    // slider gets a track 340 wide and 24 high, leaving half a handle (30) free at each end.
    track->rectTransform()->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    track->rectTransform()->SetSizeDelta({-size.y, trackHeight});
    track->cornerRadius = trackHeight * 0.5f;
    track->outlineWidth = 4.f;
    track->outlineColor = Look::kOutline;
    Image* fill = CreateImage("Fill", track->transform(), {0.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, Look::kFill);
    // Zero offsets tie the fill's edges to its anchors, so the anchors alone set its width; here
    // it starts as the left half of the track.
    fill->rectTransform()->SetAnchors({0.f, 0.f}, {0.5f, 1.f});
    fill->rectTransform()->SetOffsets({0.f, 0.f}, {0.f, 0.f});
    fill->cornerRadius = trackHeight * 0.5f;
    fill->outlineWidth = 4.f;
    fill->outlineColor = Darker(Look::kFill, 0.6f);
    fill->raycastTarget = false;
    RectTransform* area = CreateElement("Handle Area", root, {0.5f, 0.5f}, size);
    // Insets the area by half the handle's diameter, matching the track, so a handle centred on
    // either end still lies within the slider.
    area->Stretch(size.y * 0.5f, 0.f, size.y * 0.5f, 0.f);
    Image* handle = CreateImage("Handle", area, {0.5f, 0.5f}, {size.y, size.y}, {0.f, 0.f}, glm::vec4(1.f));
    handle->sprite = Sprite::Shape(SpriteShape::Circle);
    handle->outlineWidth = 5.f;
    handle->outlineColor = Look::kOutline;
    handle->shadowColor = Look::kShadow;
    handle->shadowOffset = {0.f, -5.f};
    handle->shadowSoftness = 8.f;
    // The whole slider takes touches, not only its parts.
    Image* hitArea = root->gameObject()->AddComponent<Image>();
    // Alpha 0 keeps this image invisible; raycastTarget stays at its default, unlike on the fill.
    hitArea->color = glm::vec4(0.f);
    slider->targetGraphic = handle;
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    return slider;
}

Toggle* CreateSwitch(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position) {
    Image* track = CreateImage(name, parent, anchor, size, position, Darker(Look::kPanel, 0.75f));
    track->cornerRadius = size.y * 0.5f;
    track->outlineWidth = 5.f;
    track->outlineColor = Look::kOutline;
    Toggle* toggle = track->gameObject()->AddComponent<Toggle>();
    GameObject* trackObject = track->gameObject();
    // Created before the knob, so that it is child 0 and the knob child 1.
    Image* lit = CreateImage("On", trackObject->transform(), {0.5f, 0.5f}, size, {0.f, 0.f}, Look::kFill);
    lit->cornerRadius = size.y * 0.5f;
    lit->outlineWidth = 5.f;
    lit->outlineColor = Darker(Look::kFill, 0.6f);
    lit->raycastTarget = false;
    // The knob is 12 smaller than the height and centred in the round right end: for 120 × 60 it
    // is 48 wide, its centre 30 from the edge, with a gap of 6 around it. Starting on the right
    // matches Toggle's initial on state.
    Image* knob = CreateImage("Knob", trackObject->transform(), {1.f, 0.5f}, {size.y - 12.f, size.y - 12.f},
                              {-size.y * 0.5f, 0.f}, glm::vec4(1.f));
    // With a centred pivot, the anchored position gives the knob's centre, which the listener
    // below also relies on.
    knob->rectTransform()->SetPivot({0.5f, 0.5f});
    knob->sprite = Sprite::Shape(SpriteShape::Circle);
    knob->shadowColor = Look::kShadow;
    knob->shadowOffset = {0.f, -4.f};
    knob->shadowSoftness = 6.f;
    knob->raycastTarget = false;
    toggle->graphic = lit;
    // The knob sits on the lit side.
    toggle->onValueChanged.AddListener([knob, size](bool on) {
        // Anchor and offset change together, mirroring the knob: at height 60, on means 30 left of
        // the right edge and off means 30 right of the left edge. The size is captured by value
        // because the builder's parameter is gone when this runs.
        RectTransform* k = knob->rectTransform();
        k->SetAnchors({on ? 1.f : 0.f, 0.5f}, {on ? 1.f : 0.f, 0.5f});
        k->SetAnchoredPosition({on ? -size.y * 0.5f : size.y * 0.5f, 0.f});
    });
    return toggle;
}

ScrollRect* CreateScrollList(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                             float spacing, glm::vec2 position) {
    RectTransform* root = CreateElement(name, parent, anchor, size, position);
    ScrollRect* scroll = root->gameObject()->AddComponent<ScrollRect>();
    // Touches between rows still reach the list.
    Image* hitArea = root->gameObject()->AddComponent<Image>();
    hitArea->color = glm::vec4(0.f);
    RectTransform* viewport = CreateElement("Viewport", root, {0.5f, 0.5f}, size);
    viewport->Stretch();
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = CreateElement("Content", viewport, {0.5f, 1.f}, {size.x, 0.f});
    // Anchored and pivoted at the viewport's top edge, the content keeps its top in place and
    // extends downwards as rows are added.
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    // Clears the width given at creation, which the stretched anchors would add to the viewport's
    // own width.
    content->SetSizeDelta({0.f, 0.f});
    content->SetAnchoredPosition({0.f, 0.f});
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->controlChildCrossSize = true;
    // Supplies the height, which was left at zero above, from the rows.
    layout->fitToContent = true;
    layout->childAlignment = TextAnchor::UpperCenter;
    scroll->content = content;
    scroll->viewport = viewport;
    return scroll;
}

}  // namespace hm::UiFactory
