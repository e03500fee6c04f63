/*
 * Builds the offline overlay on a canvas of its own and returns the CheckInternet that governs it.
 * The root is stretched over the canvas and scaled to zero, so the finished overlay exists but
 * cannot be seen. Backdrop and card both hang under that root, so its scale alone shows or hides
 * them together.
 */
#include "game/prefabs/ui/NoConnectionPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/services/CheckInternet.h"

namespace hm {

namespace {

constexpr char32_t kNoSignal = 0x1F4F5;  // mobile phone off
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.72f};

}  // namespace

CheckInternet* NoConnectionPrefab::Build() {
    World::BuildScope build;
    Canvas* canvas = UiStyle::GameCanvas("ConnectionCanvas", kSortingOrder);
    RectTransform* root = UiFactory::CreateElement(kName, canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f});
    root->Stretch();
    root->SetLocalScale(glm::vec3(0.f));
    Image* backdrop = UiFactory::CreateImage("Backdrop", root, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, kDim);
    // The image is created with zero size; this stretch is what makes it cover the root.
    backdrop->rectTransform()->Stretch();
    Image* card = UiStyle::Panel("Panel", root, {0.5f, 0.5f}, {860.f, 760.f});
    Transform* panel = card->transform();
    UiStyle::TitleRibbon(card, "No connection", kRowTitle, 640.f);
    Image* well = UiStyle::Inset("Well", panel, {0.5f, 1.f}, {280.f, 280.f}, {0.f, -100.f});
    well->cornerRadius = 140.f;
    well->raycastTarget = false;
    UiStyle::Icon("Icon", well->transform(), {0.5f, 0.5f}, {200.f, 200.f}, Sprite::Icon(kNoSignal));
    Text* text = UiStyle::Label("Text", panel, {0.5f, 0.f}, {720.f, 260.f},
                                "The farm waits for you until your device is back online.", 48.f,
                                {0.f, 120.f}, kRowText);
    text->wrap = true;
    // Added last, when the backdrop and the card already stand under the root.
    return root->gameObject()->AddComponent<CheckInternet>();
}

}  // namespace hm
