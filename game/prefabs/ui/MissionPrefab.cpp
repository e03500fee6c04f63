/*
 * Builds two separate objects: the mission panel on the canvas, with its card and screen arrow,
 * and the marker that stands in the world. Build links the popup's show and hide events to
 * UIMission, so opening and closing go through the BaseUI, and at the end gives the component the
 * parts it updates. Both objects start hidden by different means: the panel through its
 * CanvasGroup, the marker by being inactive.
 */
#include "game/prefabs/ui/MissionPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/progression/MissionMarker.h"
#include "game/progression/UIMission.h"
#include "game/ui/BaseUI.h"

namespace hm {

namespace {

const glm::vec4 kTrack{0.36f, 0.25f, 0.16f, 0.85f};
const glm::vec4 kProgressFill{0.45f, 0.8f, 0.32f, 1.f};
const glm::vec4 kMarkerColor{1.f, 0.78f, 0.16f, 1.f};

// Returns the image it is given, so that it can wrap a creation call.
Image* NoTouch(Image* image) {
    image->raycastTarget = false;
    return image;
}

}  // namespace

GameObject* MissionPrefab::Build(const Template& /*placement*/, Transform* parent) {
    RectTransform* root = UiFactory::CreateElement(kName, parent, {0.5f, 0.5f}, {0.f, 0.f});
    root->Stretch();
    GameObject* object = root->gameObject();
    // Hidden from the first frame: it shows once a loading screen ends with a mission to do.
    auto* group = object->AddComponent<CanvasGroup>();
    // Zero alpha only makes the panel invisible. The other two flags keep the unseen full-screen
    // root from taking touches, while the object itself stays active.
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    group->interactable = false;
    BaseUI* popup = object->AddComponent<BaseUI>();
    UIMission* mission = object->AddComponent<UIMission>();
    mission->popup = popup;
    // The events capture a Ref and not the raw pointer, and do nothing if the component is gone.
    const Ref<UIMission> self(mission);
    popup->eventShow.emplace_back([self] {
        if (UIMission* m = self.Get()) m->OnOpen();
    });
    popup->eventHide.emplace_back([self] {
        if (UIMission* m = self.Get()) m->OnClose();
    });

    Image* card = UiStyle::Panel("Card", root, {0.f, 1.f}, {640.f, 224.f}, {28.f, -212.f});
    // Only the card is the popup's PopupShow. The arrow is a sibling of the card, so moving or
    // scaling the card leaves it alone.
    popup->PopupShow = card->transform();

    Image* iconBack =
        NoTouch(UiStyle::Inset("IconBack", card->transform(), {0.f, 0.5f}, {164.f, 164.f}, {24.f, 0.f}));
    iconBack->sprite = Sprite::Shape(SpriteShape::Circle);
    Image* icon = UiStyle::Icon("Icon", iconBack->transform(), {0.5f, 0.5f}, {110.f, 110.f}, Sprite());
    Image* check = NoTouch(UiFactory::CreateImage("Check", iconBack->transform(), {1.f, 0.f}, {70.f, 70.f},
                                                  {14.f, -6.f}, UiStyle::kGreen));
    check->sprite = Sprite::Shape(SpriteShape::Circle);
    check->outlineWidth = 5.f;
    check->outlineColor = UiStyle::kWhite;
    UiStyle::Icon("Mark", check->transform(), {0.5f, 0.5f}, {44.f, 44.f}, Sprite::Shape(SpriteShape::Check));
    // Hidden by zero scale while the object stays active, so it must be scaled up to be seen. The
    // mark inside it follows, being its child.
    check->transform()->SetLocalScale(glm::vec3(0.f));

    Text* des =
        UiStyle::Label("Des", card->transform(), {0.f, 1.f}, {420.f, 100.f}, "", 38.f, {206.f, -16.f});
    des->alignment = TextAnchor::MiddleLeft;
    // The colour is read from the component, so the UIMission has to exist before this line.
    des->color = mission->colorNotComplete;

    Image* bar = NoTouch(
        UiFactory::CreateImage("Bar", card->transform(), {0.f, 0.f}, {278.f, 56.f}, {206.f, 28.f}, kTrack));
    // Half of the height of 56, for round ends. The fill is inset by 5, so its radius is 28 - 5 =
    // 23, half of its own 46.
    bar->cornerRadius = 28.f;
    bar->outlineWidth = 4.f;
    bar->outlineColor = UiStyle::kInk;
    Image* fill = NoTouch(UiFactory::CreateImage("Fill", bar->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                                 {0.f, 0.f}, kProgressFill));
    fill->rectTransform()->Stretch(5.f, 5.f, 5.f, 5.f);
    fill->cornerRadius = 23.f;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::Left;
    fill->fillAmount = 0.f;
    Text* count =
        UiStyle::Number("Text", bar->transform(), {0.5f, 0.5f}, {250.f, 50.f}, "0/0", 36.f, {0.f, 1.f});

    // The chip starts at 640 - 18 - 130 = 492 from the card's left and the bar ends at 206 + 278 =
    // 484, so 8 units part them; widening either one makes them meet.
    Image* reward =
        NoTouch(UiStyle::Inset("Reward", card->transform(), {1.f, 0.f}, {130.f, 60.f}, {-18.f, 26.f}));
    reward->cornerRadius = 30.f;
    UiStyle::Icon("Icon", reward->transform(), {0.f, 0.5f}, {56.f, 56.f}, Sprite::Icon(UiStyle::Icons::Gold),
                  {2.f, 0.f});
    Text* amount =
        UiStyle::Number("Text", reward->transform(), {1.f, 0.5f}, {72.f, 50.f}, "0", 36.f, {-6.f, 1.f});

    // The screen arrow turns about the middle of the screen, where the farmer stands; its head
    // rides ahead of the centre toward the target.
    RectTransform* arrow =
        UiFactory::CreateElement("Arrow", root, {0.5f, 0.5f}, {440.f, 440.f}, {0.f, -40.f});
    // The head's centre is 100 below the top of the 440-unit box, which is 220 - 100 = 120 from
    // the middle. Turning the arrow therefore swings the head round a circle of radius 120.
    RectTransform* head = UiFactory::CreateElement("Head", arrow, {0.5f, 1.f}, {150.f, 150.f});
    head->SetPivot({0.5f, 0.5f});
    head->SetAnchoredPosition({0.f, -100.f});
    // The shadow is made first so that it lies under the arrow, and gets the same quarter turn so
    // that the outlines match.
    UiStyle::ShapeShadow(head, SpriteShape::Arrow, {0.5f, 0.5f}, {150.f, 150.f}, {0.f, 0.f}, 8.f)
        ->transform()
        ->SetLocalEulerAngles({0.f, 0.f, 90.f});
    Image* point =
        UiStyle::Icon("Image", head, {0.5f, 0.5f}, {150.f, 150.f}, Sprite::Shape(SpriteShape::Arrow));
    point->color = UiStyle::kYellow;
    point->outlineWidth = 7.f;
    point->outlineColor = UiStyle::Darker(UiStyle::kRibbon, 0.6f);
    // The shape points right; turned a quarter so the head points along the arrow's up.
    point->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
    // Zero scale keeps the arrow out of sight, even when the panel is shown, until it is scaled
    // up.
    arrow->SetLocalScale(glm::vec3(0.f));

    mission->icon = icon;
    mission->imgFill = fill;
    mission->iconComplete = check->gameObject();
    mission->txtDes = des;
    mission->txtNumberOf = count;
    mission->txtReward = amount;
    mission->arrowRectTrans = arrow;
    return object;
}

// Makes the marker out of three nested objects, so that the lift and the arrow each have a local
// transform and their movements add up without overwriting one another.
GameObject* MissionPrefab::BuildMarker(const Template& /*placement*/, Transform* parent) {
    GameObject* root = GameObject::Create(kMarker, parent);
    root->AddComponent<MissionMarker>();
    // The lift carries the arrow down toward its spot and shrinks it; the arrow bobs inside it.
    GameObject* lift = GameObject::Create("Lift", root->transform());
    GameObject* arrow = GameObject::Create("Arrow", lift->transform());
    // A downward arrow whose tip sits at the marker's origin: a cone and a shaft above it.
    MeshBuilder builder;
    // The cone is 1.3 high and centred at 0.65, so turned upside down it has its tip at 0 and its
    // base at 1.3. The shaft, centred at 1.9, runs from 1.25 to 2.55 and enters the cone by 0.05,
    // which closes the joint.
    builder.SetColor(kMarkerColor)
        .SetTransform({0.f, 0.65f, 0.f}, {180.f, 0.f, 0.f})
        .Cone(0.8f, 1.3f, 12, true)
        .SetTransform({0.f, 1.9f, 0.f})
        .Cylinder(0.32f, 1.3f, 12, true);
    // The colour comes from the mesh, so the material is white and does not tint it. The emission
    // keeps the marker warm and visible in shade.
    auto material = Material::Create(glm::vec4(1.f));
    material->emission = {0.25f, 0.18f, 0.02f};
    auto* renderer = arrow->AddComponent<MeshRenderer>(builder.Build(), material);
    renderer->castShadows = true;
    root->SetActive(false);
    return root;
}

}  // namespace hm
