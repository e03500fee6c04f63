/*
 * Builds the canvas for the house advertisements and fills in the HouseAdNetwork on its root. The
 * network component is created first; Banner and Card then each add a subtree and store in it the
 * groups, icons and texts it works with. Both subtrees start hidden and with their icons and main
 * texts empty, since the content comes later through those pointers. The only event wired here is
 * the card's close button, which calls back into the network.
 */
#include "game/prefabs/ui/HouseAdPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"

namespace hm {

namespace {

constexpr int kRowAdTag = 164;  // the banner's short "Ad"

// An advertisement looks unlike the game's cream panels: deep blue with white text.
constexpr glm::vec4 kAdBlue{0.13f, 0.2f, 0.42f, 1.f};
constexpr glm::vec4 kAdLight{0.24f, 0.36f, 0.68f, 1.f};
constexpr glm::vec4 kBackdrop{0.02f, 0.02f, 0.05f, 0.88f};

// Hides through a CanvasGroup and leaves the object active. Raising alpha alone would show it
// again but leave it deaf to touches, so showing something that has to be pressed means restoring
// the two flags as well.
CanvasGroup* Hidden(GameObject* object) {
    auto* group = object->AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    group->interactable = false;
    return group;
}

void Banner(Transform* root, HouseAdNetwork* network) {
    Image* strip = UiFactory::CreateImage("Banner", root, {0.5f, 0.f}, {0.f, HouseAdNetwork::kBannerHeight});
    RectTransform* rect = strip->rectTransform();
    // Anchored to both bottom corners, the strip takes its width from the canvas. The size delta
    // is then an addition to that width, so 0 means exactly full width, while y is still the plain
    // height.
    rect->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    rect->SetPivot({0.5f, 0.f});
    rect->SetSizeDelta({0.f, HouseAdNetwork::kBannerHeight});
    rect->SetAnchoredPosition({0.f, 0.f});
    strip->color = {0.f, 0.f, 0.f, 1.f};
    network->banner = Hidden(strip->gameObject());
    network->bannerStrip = strip;

    Image* ad =
        UiFactory::CreateImage("Ad", strip->transform(), {0.5f, 0.5f}, {960.f, 120.f}, {0.f, 0.f}, kAdBlue);
    ad->cornerRadius = 22.f;
    ad->outlineWidth = 4.f;
    ad->outlineColor = kAdLight;
    network->bannerIcon =
        UiStyle::Icon("Icon", ad->transform(), {0.f, 0.5f}, {96.f, 96.f}, Sprite(), {24.f, 0.f});
    // With the pivot on its left edge the icon starts 24 from the card's left side and ends at 24
    // + 96 = 120. The text below, 700 wide and shifted 50 right of the middle of the 960 card,
    // starts at 480 + 50 - 350 = 180, clear of it.
    network->bannerIcon->rectTransform()->SetPivot({0.f, 0.5f});
    Text* text = UiStyle::Number("Text", ad->transform(), {0.5f, 0.5f}, {700.f, 80.f}, "", 48.f, {50.f, 0.f});
    network->bannerText = text;
    Text* tag = UiStyle::Number("Tag", ad->transform(), {1.f, 1.f}, {60.f, 34.f}, "Ad", 24.f, {-36.f, -22.f},
                                kRowAdTag);
    tag->color = {1.f, 0.86f, 0.3f, 1.f};
}

void Card(Transform* root, HouseAdNetwork* network) {
    RectTransform* cardRoot = UiFactory::CreateElement("Card", root, {0.5f, 0.5f}, {0.f, 0.f});
    cardRoot->Stretch();
    network->card = Hidden(cardRoot->gameObject());
    // The backdrop takes every touch meant for the game behind the card.
    Image* backdrop =
        UiFactory::CreateImage("Backdrop", cardRoot, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, kBackdrop);
    backdrop->rectTransform()->Stretch();

    Image* panel =
        UiFactory::CreateImage("Panel", cardRoot, {0.5f, 0.5f}, {900.f, 1380.f}, {0.f, 20.f}, kAdBlue);
    panel->cornerRadius = 56.f;
    panel->outlineWidth = 8.f;
    panel->outlineColor = kAdLight;
    panel->shadowColor = UiStyle::kShadow;
    Transform* p = panel->transform();

    Image* tagBack =
        UiFactory::CreateImage("Tag", p, {0.f, 1.f}, {250.f, 70.f}, {40.f, -40.f}, UiStyle::kYellow);
    tagBack->rectTransform()->SetPivot({0.f, 1.f});
    tagBack->cornerRadius = 20.f;
    tagBack->raycastTarget = false;
    UiStyle::Number("Text", tagBack->transform(), {0.5f, 0.5f}, {230.f, 56.f}, "Ad", 36.f, {0.f, 0.f},
                    HouseAdNetwork::kRowAdvertisement);

    Image* glow = UiFactory::CreateImage("Glow", p, {0.5f, 1.f}, {520.f, 520.f}, {0.f, -180.f}, kAdLight);
    glow->sprite = Sprite::Shape(SpriteShape::Circle);
    glow->raycastTarget = false;
    // The sprite is empty until an advertisement is chosen. The icon is built after the glow so
    // that it is drawn over it.
    network->cardIcon = UiStyle::Icon("Icon", p, {0.5f, 1.f}, {400.f, 400.f}, Sprite(), {0.f, -240.f});

    Text* title = UiStyle::Number("Title", p, {0.5f, 0.5f}, {800.f, 120.f}, "", 84.f, {0.f, -120.f});
    network->cardTitle = title;
    Text* body = UiFactory::CreateText("Body", p, {0.5f, 0.5f}, {780.f, 260.f}, "", 50.f, UiStyle::kWhite,
                                       {0.f, -330.f});
    // The body may run over several lines inside its 780 by 260 box.
    body->wrap = true;
    network->cardBody = body;

    Image* pill = UiFactory::CreateImage("Countdown", p, {0.5f, 0.f}, {640.f, 110.f}, {0.f, 80.f}, kAdLight);
    // Half the height of 110, which makes the ends full half circles. A new height needs a new
    // radius.
    pill->cornerRadius = 55.f;
    pill->raycastTarget = false;
    network->cardCountdown =
        UiStyle::Number("Text", pill->transform(), {0.5f, 0.5f}, {600.f, 80.f}, "", 52.f, {0.f, 0.f});

    Button* close = UiStyle::CloseButton(panel);
    // The listener keeps a Ref instead of the raw pointer and asks it at the moment of the click,
    // so a click that finds no network does nothing.
    const Ref<HouseAdNetwork> self(network);
    close->onClick.AddListener([self] {
        if (HouseAdNetwork* n = self.Get()) n->Close();
    });
    network->btnClose = close;
}

}  // namespace

// Banner is called before Card, which makes the card the later sibling and draws it over the
// banner. The caller gets the network, not the canvas.
HouseAdNetwork* HouseAdPrefab::Build(HouseAdNetwork::Fill fill) {
    World::BuildScope build;
    Canvas* canvas = UiStyle::GameCanvas("HouseAds", kSortingOrder);
    HouseAdNetwork* network = canvas->gameObject()->AddComponent<HouseAdNetwork>();
    network->fill = fill;
    Banner(canvas->transform(), network);
    Card(canvas->transform(), network);
    return network;
}

}  // namespace hm
