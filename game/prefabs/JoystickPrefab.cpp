/*
 * Builds an element stretched over its parent that carries the Joystick component, with a round
 * base inside it and a round knob inside the base. The component holds references to both discs,
 * so they are made first and wired afterwards. Disc and outline widths scale with "size", while
 * the shadow offsets are fixed.
 */
#include "game/prefabs/JoystickPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/commerce/Joystick.h"
#include "game/prefabs/PlacementValues.h"
#include "game/prefabs/ui/UiStyle.h"

namespace hm {

namespace {

Image* Disc(const char* name, Transform* parent, float size, const glm::vec4& color) {
    Image* image = UiFactory::CreateImage(name, parent, {0.5f, 0.5f}, {size, size}, {0.f, 0.f}, color);
    image->sprite = Sprite::Shape(SpriteShape::Circle);
    image->raycastTarget = false;
    return image;
}

}  // namespace

GameObject* JoystickPrefab::Build(const Template& placement, Transform* parent) {
    const PlacementValues values(placement.values(), "joystick");
    // Only the parent changes here: the caller still gets the joystick element back, not the
    // canvas made for it.
    if (!parent) parent = UiStyle::GameCanvas("JoystickCanvas", kCanvasOrder)->transform();
    const float size = values.Float("size", 300.f, 50.f, 2000.f);

    RectTransform* area = UiFactory::CreateElement(Joystick::kObjectName, parent, {0.5f, 0.5f}, {0.f, 0.f});
    area->Stretch();

    Image* base = Disc("Base", area, size, {1.f, 1.f, 1.f, 0.22f});
    base->outlineWidth = size * 0.035f;
    base->outlineColor = {1.f, 1.f, 1.f, 0.75f};
    base->shadowColor = {0.f, 0.f, 0.f, 0.12f};
    base->shadowOffset = {0.f, -6.f};

    // With the default size of 300 the knob is 132 wide.
    Image* knob = Disc("Knob", base->transform(), size * 0.44f, {1.f, 1.f, 1.f, 0.92f});
    knob->outlineWidth = size * 0.02f;
    knob->outlineColor = {0.85f, 0.88f, 0.92f, 1.f};
    knob->shadowColor = {0.f, 0.f, 0.f, 0.25f};
    knob->shadowOffset = {0.f, -8.f};

    auto* stick = area->gameObject()->AddComponent<Joystick>();
    stick->center = base->rectTransform();
    stick->knob = knob->rectTransform();
    stick->fixedJoystick = values.Bool("fixedJoystick", true);
    stick->range = values.Float("range", 0.5f, 0.f, 5.f);
    // The knob goes out of sight with its parent. The Joystick sits on the area, which stays
    // active.
    base->gameObject()->SetActive(false);
    return area->gameObject();
}

}  // namespace hm
