/*
 * Builds the full-screen loading view from simple shapes, icons and text. Build adds the
 * landscape, the logo and the progress block in that order, which is both the drawing order, back
 * to front, and the child order. The logo, the bar's fill and the percentage text are handed to
 * the UILoading component as the parts that change while loading; the rest stays as built. The
 * landscape is measured from the bottom left, the logo from the middle of the screen and the
 * progress block from the bottom edge.
 */
#include "game/prefabs/ui/LoadingScreenPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"

namespace hm {
namespace {

using namespace UiStyle;

// The two ends of the sky's gradient: kSky is the plain background above the bands, kSkyLow the
// colour the lowest band reaches.
constexpr glm::vec4 kSky{0.55f, 0.81f, 0.96f, 1.f};
constexpr glm::vec4 kSkyLow{0.75f, 0.90f, 0.97f, 1.f};
constexpr glm::vec4 kSun{1.f, 0.86f, 0.36f, 1.f};
constexpr glm::vec4 kHillBack{0.55f, 0.79f, 0.38f, 1.f};
constexpr glm::vec4 kHillFront{0.42f, 0.70f, 0.29f, 1.f};
constexpr glm::vec4 kBarnRed{0.80f, 0.27f, 0.21f, 1.f};
constexpr glm::vec4 kLogoText{1.f, 0.80f, 0.22f, 1.f};

// A circle placed by its centre, measured from the anchor.
Image* Circle(const std::string& name, Transform* parent, glm::vec2 anchor, float diameter, glm::vec2 center,
              glm::vec4 color) {
    Image* c = UiFactory::CreateImage(name, parent, anchor, {diameter, diameter}, center, color);
    // The position is set again after the pivot, so that center ends up as the middle of the
    // circle and not as the corner or edge given by the anchor.
    c->rectTransform()->SetPivot({0.5f, 0.5f});
    c->rectTransform()->SetAnchoredPosition(center);
    c->sprite = Sprite::Shape(SpriteShape::Circle);
    c->raycastTarget = false;
    return c;
}

// A cloud of three puffs on a flat base, centred on center.
void Cloud(Transform* parent, glm::vec2 center, float size) {
    // All parts scale with size, the diameter of the larger puff. That puff has its centre at half
    // of size, so it spans the cloud's box from bottom to top.
    RectTransform* cloud = UiFactory::CreateElement("Cloud", parent, {0.f, 0.f}, {size * 2.f, size}, center);
    cloud->SetPivot({0.5f, 0.5f});
    cloud->SetAnchoredPosition(center);
    Image* base =
        UiFactory::CreateImage("Base", cloud, {0.5f, 0.f}, {size * 2.f, size * 0.5f}, {0.f, 0.f}, kWhite);
    // Half the base's height, so its ends are fully round: for size 130 the base is 65 high and
    // the radius 32.5.
    base->cornerRadius = size * 0.25f;
    base->raycastTarget = false;
    Circle("Puff", cloud, {0.5f, 0.f}, size * 0.8f, {-size * 0.45f, size * 0.45f}, kWhite);
    Circle("Puff", cloud, {0.5f, 0.f}, size, {size * 0.22f, size * 0.5f}, kWhite);
}

// A red barn with a white door, standing on its base line at position.
void Barn(Transform* parent, glm::vec2 position) {
    RectTransform* barn = UiFactory::CreateElement("Barn", parent, {0.f, 0.f}, {290.f, 300.f}, position);
    Image* body = UiFactory::CreateImage("Walls", barn, {0.5f, 0.f}, {230.f, 170.f}, {0.f, 0.f}, kBarnRed);
    body->cornerRadius = 10.f;
    body->outlineWidth = 6.f;
    body->outlineColor = Darker(kBarnRed, 0.6f);
    body->raycastTarget = false;
    // The roof starts at 165 while the walls reach 170, so it overlaps them by 5 units and no gap
    // shows at the eaves.
    Image* roof = UiFactory::CreateImage("Roof", barn, {0.5f, 0.f}, {290.f, 130.f}, {0.f, 165.f},
                                         Darker(kBarnRed, 0.75f));
    roof->sprite = Sprite::Shape(SpriteShape::Triangle);
    roof->outlineWidth = 6.f;
    roof->outlineColor = Darker(kBarnRed, 0.5f);
    roof->raycastTarget = false;
    Image* door = UiFactory::CreateImage("Door", barn, {0.5f, 0.f}, {90.f, 110.f}, {0.f, 0.f}, kCream);
    door->cornerRadius = 8.f;
    door->outlineWidth = 6.f;
    door->outlineColor = Darker(kBarnRed, 0.6f);
    door->raycastTarget = false;
}

// A round-crowned tree whose trunk stands at position.
void Tree(Transform* parent, glm::vec2 position) {
    const glm::vec4 bark{0.55f, 0.36f, 0.2f, 1.f}, leaves{0.3f, 0.6f, 0.25f, 1.f};
    // The tree's parts are added straight to parent, with no element of their own, so each one's
    // place is worked out from position. The trunk's pivot is at the middle of its foot, which
    // puts position on the ground line.
    Image* trunk = UiFactory::CreateImage("Trunk", parent, {0.f, 0.f}, {34.f, 110.f}, position, bark);
    trunk->rectTransform()->SetPivot({0.5f, 0.f});
    trunk->rectTransform()->SetAnchoredPosition(position);
    trunk->cornerRadius = 10.f;
    trunk->outlineWidth = 5.f;
    trunk->outlineColor = Darker(bark, 0.6f);
    trunk->raycastTarget = false;
    // The crown's centre is 170 above the foot and its radius 85, so it begins at 85 and, drawn
    // later, hides the top 25 units of the 110-high trunk.
    Image* crown = Circle("Crown", parent, {0.f, 0.f}, 170.f, position + glm::vec2(0.f, 170.f), leaves);
    crown->outlineWidth = 6.f;
    crown->outlineColor = Darker(leaves, 0.65f);
    Image* fruit = Circle("Apple", parent, {0.f, 0.f}, 30.f, position + glm::vec2(-40.f, 190.f), kBarnRed);
    fruit->outlineWidth = 3.f;
    fruit->outlineColor = Darker(kBarnRed, 0.6f);
    Circle("Apple", parent, {0.f, 0.f}, 30.f, position + glm::vec2(35.f, 150.f), kBarnRed)->outlineWidth =
        3.f;
}

// Sky, sun, clouds and two rolling hills with a barn, in canvas units from the bottom left.
RectTransform* Landscape(Transform* root) {
    // The sky is the one image in the landscape whose raycastTarget is not switched off. The
    // shapes over it let touches through, and it catches them.
    Image* sky = UiFactory::CreateImage("Landscape", root, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, kSky);
    RectTransform* land = sky->rectTransform();
    land->Stretch();
    // The sky lightens toward the horizon in soft bands, each 80 units tall and the lowest
    // reaching down to the bottom; they lie side by side, so each pixel is painted once.
    constexpr int kBands = 12;
    // Band 0 spans 1500 down to 1420. Band 11 starts at 1500 - 11 * 80 = 620 and would end at 540,
    // but is stretched to 0 so that no darker sky shows beneath it.
    constexpr float kTop = 1500.f, kBand = 80.f;
    for (int i = 0; i < kBands; ++i) {
        // Runs from 1/12 to 1: the plain sky above the bands serves as step 0, so the first band
        // is already one step lighter.
        const float t = float(i + 1) / float(kBands);
        const float top = kTop - kBand * float(i);
        const float bottom = i == kBands - 1 ? 0.f : top - kBand;
        Image* band = UiFactory::CreateImage("Haze", land, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 0.f},
                                             kSky + (kSkyLow - kSky) * t);
        // Anchored to both ends of the bottom edge with a width delta of 0, a band covers the full
        // width of any canvas; only its height and bottom are in fixed units.
        band->rectTransform()->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        band->rectTransform()->SetPivot({0.5f, 0.f});
        band->rectTransform()->SetSizeDelta({0.f, top - bottom});
        band->rectTransform()->SetAnchoredPosition({0.f, bottom});
        band->raycastTarget = false;
    }
    const glm::vec2 bottomLeft{0.f, 0.f};
    Image* sun = Circle("Sun", land, bottomLeft, 240.f, {880.f, 1690.f}, kSun);
    sun->outlineWidth = 8.f;
    sun->outlineColor = Darker(kSun, 0.9f);
    // The soft shadow, in the sun's own colour, is its glow.
    sun->shadowColor = glm::vec4(1.f, 0.93f, 0.55f, 0.8f);
    // With no offset the glow spreads evenly on all sides.
    sun->shadowOffset = {0.f, 0.f};
    sun->shadowSoftness = 70.f;
    Cloud(land, {240.f, 1700.f}, 130.f);
    Cloud(land, {600.f, 1820.f}, 70.f);
    Cloud(land, {820.f, 960.f}, 90.f);
    // The drawing order gives the depth: back hill, tree and barn, then the front hill. The back
    // hill's radius is 950, so at the tree's x of 520 its edge is at about 644, and the foot at
    // 632 sits just inside it. The barn's base at 668 is likewise below the edge across its walls.
    // Moving or resizing this hill means placing both again, or they float or sink.
    Circle("HillBack", land, bottomLeft, 1900.f, {200.f, -250.f}, kHillBack);
    Tree(land, {520.f, 632.f});
    Barn(land, {120.f, 668.f});
    // Its top is at 1050 - 490 = 560, below the feet of the tree and the barn, so it covers only
    // the lower part of the back hill.
    Circle("HillFront", land, bottomLeft, 2100.f, {900.f, -490.f}, kHillFront);
    return land;
}

// The badge and icons share one parent element, which is returned so that the whole logo can be
// animated as one. The icons are made after the badge and so lie over its upper edge.
RectTransform* Logo(Transform* root) {
    RectTransform* logo = UiFactory::CreateElement("Logo", root, {0.5f, 0.5f}, {900.f, 460.f}, {0.f, 330.f});
    Image* badge = Panel("Badge", logo, {0.5f, 0.5f}, {900.f, 320.f}, {0.f, -40.f});
    badge->cornerRadius = 80.f;
    badge->outlineWidth = 10.f;
    badge->raycastTarget = false;
    Text* title = Number("Title", badge->transform(), {0.5f, 0.5f}, {840.f, 200.f}, "Hollowmead", 150.f,
                         {0.f, 10.f}, 160);
    title->color = kLogoText;
    title->outlineWidth = 14.f;
    title->outlineColor = Darker(kRibbon, 0.55f);
    title->shadowOffset = {0.f, -10.f};
    title->shadowColor = glm::vec4(0.f, 0.f, 0.f, 0.35f);
    Icon("Wheat", logo, {0.5f, 1.f}, {150.f, 150.f}, Sprite::Icon(Icons::Wheat), {-250.f, -60.f});
    Icon("Hen", logo, {0.5f, 1.f}, {170.f, 170.f}, Sprite::Icon(char32_t(0x1F414)), {0.f, -50.f});
    Icon("Apple", logo, {0.5f, 1.f}, {150.f, 150.f}, Sprite::Icon(Icons::Apple), {250.f, -60.f});
    return logo;
}

}  // namespace

GameObject* LoadingScreenPrefab::Build(const Template& /*values*/, Transform* parent) {
    RectTransform* root = UiFactory::CreateElement("UILoading", parent, {0.5f, 0.5f}, {0.f, 0.f});
    root->Stretch();
    GameObject* object = root->gameObject();
    object->AddComponent<CanvasGroup>();
    BaseUI* popup = object->AddComponent<BaseUI>();
    // The screen is visible as built, so the BaseUI is marked as shown to match.
    popup->isShow = true;
    UILoading* loading = object->AddComponent<UILoading>();

    // The landscape takes every touch, so nothing behind the screen reacts while it loads.
    Landscape(root);
    loading->logo = Logo(root);

    RectTransform* progress =
        UiFactory::CreateElement("Progress", root, {0.5f, 0.f}, {860.f, 280.f}, {0.f, 300.f});
    Number("Caption", progress, {0.5f, 1.f}, {800.f, 90.f}, "Loading...", 60.f, {0.f, -5.f}, 1);
    Image* bar = UiFactory::CreateImage("Bar", progress, {0.5f, 0.f}, {860.f, 96.f}, {0.f, 70.f},
                                        Darker(kCreamOutline, 0.8f));
    // Half of the bar's 96-unit height, for fully round ends. The fill is inset by 12 on each
    // side, so its radius is 48 - 12 = 36, again half its height of 72, and the rim keeps an even
    // width around the ends.
    bar->cornerRadius = 48.f;
    bar->outlineWidth = 8.f;
    bar->outlineColor = kCream;
    bar->shadowColor = kShadow;
    bar->shadowOffset = {0.f, -8.f};
    bar->shadowSoftness = 14.f;
    bar->raycastTarget = false;
    Image* fill =
        UiFactory::CreateImage("Fill", bar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, kGreen);
    fill->rectTransform()->Stretch(12.f, 12.f, 12.f, 12.f);
    fill->cornerRadius = 36.f;
    // Progress is shown by fillAmount, from 0 to 1 starting at the left edge; the rectangle itself
    // keeps its size.
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::Left;
    fill->fillAmount = 0.f;
    fill->raycastTarget = false;
    loading->imgFill = fill;
    // A sibling made after the bar, so it is drawn over both the bar and the fill. It spans 72 to
    // 162, within the bar's 70 to 166.
    loading->txtProgress = Number("Percent", progress, {0.5f, 0.f}, {400.f, 90.f}, "0%", 60.f, {0.f, 72.f});
    return object;
}

}  // namespace hm
