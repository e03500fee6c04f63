/*
 * Builds the fortune wheel popup and fills in its FortuneWheelManager. A table of prizes drives
 * one loop that draws each sector, puts its icon and amount on a spoke, and adds the matching
 * entry to the manager's Sectors. What must turn hangs from "Circle", while the rim, hub and
 * pointer hang from the fixed holder. Button presses and the popup's show and hide events are
 * passed to the manager, which needs the fields set at the end before the popup is opened.
 */
#include "game/prefabs/rewards/WheelPrefab.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

namespace {

constexpr glm::vec2 kPanel{940.f, 1380.f};
constexpr float kDisc = 720.f;

// One row of the prize table. The weights add up to 950, so they are not percentages. Adding or
// removing a row changes the sector width, and the angles below, which start from 45, hold for
// eight.
struct Prize {
    TypeRewardSpin kind;
    float amount;
    float weight;
    glm::vec4 color;
};

// Sector i, from the sector that the first entry of the angle table brings under the pointer.
const std::array<Prize, 8> kPrizes = {{
    {TypeRewardSpin::Gold, 100.f, 200.f, {0.95f, 0.36f, 0.30f, 1.f}},
    {TypeRewardSpin::Gem, 5.f, 150.f, {0.99f, 0.80f, 0.24f, 1.f}},
    {TypeRewardSpin::Gold, 200.f, 180.f, {0.42f, 0.78f, 0.33f, 1.f}},
    {TypeRewardSpin::Gold, 500.f, 80.f, {0.29f, 0.64f, 0.93f, 1.f}},
    {TypeRewardSpin::Gem, 10.f, 100.f, {0.62f, 0.43f, 0.87f, 1.f}},
    {TypeRewardSpin::Gold, 300.f, 150.f, {0.98f, 0.58f, 0.22f, 1.f}},
    {TypeRewardSpin::Gold, 1000.f, 40.f, {0.20f, 0.74f, 0.70f, 1.f}},
    {TypeRewardSpin::Gem, 20.f, 50.f, {0.93f, 0.45f, 0.68f, 1.f}},
}};

void RotateZ(Transform* t, float degrees) {
    t->SetLocalEulerAngles({0.f, 0.f, degrees});
}

}  // namespace

GameObject* WheelPrefab::Build(const Template& /*placement*/, Transform* parent) {
    UiStyle::Popup popup = UiStyle::PopupWindow(kName, parent, kPanel);
    popup.ui->isChangeControl = true;
    GameObject* object = popup.root->gameObject();
    auto* wheel = object->AddComponent<FortuneWheelManager>();
    Transform* panel = popup.panel->transform();
    UiStyle::TitleRibbon(popup.panel, "Fortune wheel", 57, 640.f);

    RectTransform* holder =
        UiFactory::CreateElement("Wheel", panel, {0.5f, 1.f}, {kDisc, kDisc}, {0.f, -170.f});
    holder->SetPivot({0.5f, 1.f});
    // Made before the circle so that it lies behind it; 40 wider than the disc, it shows as a
    // border of 20 all round.
    Image* rim = UiFactory::CreateImage("Rim", holder, {0.5f, 0.5f}, {kDisc + 40.f, kDisc + 40.f}, {0.f, 0.f},
                                        UiStyle::Darker(UiStyle::kRibbon, 0.55f));
    rim->sprite = Sprite::Shape(SpriteShape::Circle);
    rim->shadowColor = UiStyle::kShadow;
    rim->shadowOffset = {0.f, -14.f};
    rim->shadowSoftness = 24.f;
    rim->raycastTarget = false;

    RectTransform* circle = UiFactory::CreateElement("Circle", holder, {0.5f, 0.5f}, {kDisc, kDisc});
    const int n = int(kPrizes.size());
    // With eight prizes this is 45 degrees.
    const float width = 360.f / float(n);
    for (int i = 0; i < n; ++i) {
        const Prize& prize = kPrizes[size_t(i)];
        // Sector i covers the disc's own angles [45 − 45i, 90 − 45i] (counter-clockwise from the
        // right), so turning the disc by 45(i + 1) − 20 brings its middle under the pointer.
        const float from = 45.f - width * float(i);
        // Each sector is a full-size circle of which only an eighth is filled, counter-clockwise
        // from the right, and then turned to its start angle. Sector 0 covers 45 to 90 degrees and
        // sector 1 covers 0 to 45. Turned by 45 - 20 = 25, the middle of sector 0 goes from 67.5
        // to 92.5, close to the pointer at 90.
        Image* sector = UiFactory::CreateImage("Sector" + std::to_string(i), circle, {0.5f, 0.5f},
                                               {kDisc, kDisc}, {0.f, 0.f}, prize.color);
        sector->sprite = Sprite::Shape(SpriteShape::Circle);
        sector->fillMethod = FillMethod::Radial360;
        sector->fillOrigin = FillOrigin::Right;
        sector->fillClockwise = false;
        sector->fillAmount = 1.f / float(n);
        sector->raycastTarget = false;
        RotateZ(sector->transform(), from);

        // A spoke through the sector's middle carries its icon and amount, reading outward.
        RectTransform* spoke =
            UiFactory::CreateElement("Spoke" + std::to_string(i), circle, {0.5f, 0.5f}, {10.f, 10.f});
        // Subtracting 90 makes the spoke's own upward axis point along the sector's middle. For
        // sector 0 that is 45 + 22.5 - 90 = -22.5, so up points to 67.5. The icon at 268 and the
        // text at 172 then both lie on that line, inside the radius of 360.
        RotateZ(spoke, from + width * 0.5f - 90.f);
        const char32_t icon = prize.kind == TypeRewardSpin::Gold ? UiStyle::Icons::Gold : UiStyle::Icons::Gem;
        UiStyle::Icon("Icon", spoke, {0.5f, 0.5f}, {92.f, 92.f}, Sprite::Icon(icon), {0.f, 268.f});
        Text* amount = UiStyle::Number("Text", spoke, {0.5f, 0.5f}, {190.f, 70.f}, "", 54.f, {0.f, 172.f});
        amount->raycastTarget = false;

        FortuneWheelSector entry;
        entry.typeRewardSpin = prize.kind;
        // The text is created empty and goes to the manager together with the prize's value.
        entry.ValueTextObject = amount;
        entry.RewardValue = prize.amount;
        entry.Probability = prize.weight;
        const Ref<FortuneWheelManager> self(wheel);
        const float value = prize.amount;
        // Passes on the amount alone, for gold and gems alike; the kind is held in typeRewardSpin.
        entry.RewardCallback = [self, value] {
            if (FortuneWheelManager* w = self.Get()) w->RewardCoins(value);
        };
        // The position in Sectors must equal the drawn sector's number, since the angle the disc
        // stops at decides which prize lies under the pointer.
        wheel->Sectors.push_back(entry);
    }
    // Thin white lines between the sectors.
    for (int i = 0; i < n; ++i) {
        // A separate loop, because a sector drawn later would cover half of a line already placed
        // on its edge.
        RectTransform* line =
            UiFactory::CreateElement("Line" + std::to_string(i), circle, {0.5f, 0.5f}, {8.f, 8.f});
        RotateZ(line, 45.f - width * float(i) - 90.f);
        // Half the disc long and shifted by a quarter of it, the bar runs from the centre (0) to
        // the rim (360).
        Image* bar = UiFactory::CreateImage("Bar", line, {0.5f, 0.5f}, {8.f, kDisc * 0.5f},
                                            {0.f, kDisc * 0.25f}, UiStyle::kWhite);
        bar->raycastTarget = false;
    }
    Image* hub =
        UiFactory::CreateImage("Hub", holder, {0.5f, 0.5f}, {150.f, 150.f}, {0.f, 0.f}, UiStyle::kYellow);
    hub->sprite = Sprite::Shape(SpriteShape::Circle);
    hub->outlineWidth = 10.f;
    hub->outlineColor = UiStyle::Darker(UiStyle::kRibbon, 0.6f);
    hub->raycastTarget = false;
    Image* star =
        UiStyle::Icon("Star", hub->transform(), {0.5f, 0.5f}, {90.f, 90.f}, Sprite::Shape(SpriteShape::Star));
    star->color = UiStyle::kWhite;

    // The pointer hangs over the top of the disc, pointing down into it.
    Image* pointer =
        UiFactory::CreateImage("Pointer", holder, {0.5f, 1.f}, {110.f, 120.f}, {0.f, -10.f}, UiStyle::kRed);
    pointer->sprite = Sprite::Shape(SpriteShape::Triangle);
    pointer->outlineWidth = 6.f;
    pointer->outlineColor = UiStyle::kWhite;
    pointer->raycastTarget = false;
    RotateZ(pointer->transform(), 180.f);

    Text* time =
        UiStyle::Label("TxtTime", panel, {0.5f, 0.f}, {760.f, 70.f}, "Free spin!", 50.f, {0.f, 330.f});
    time->raycastTarget = false;
    Button* free =
        UiStyle::PositiveButton("BtnFree", panel, {0.5f, 0.f}, {380.f, 140.f}, "Spin", {-200.f, 150.f}, 58);
    Button* video =
        UiStyle::MainButton("BtnVideo", panel, {0.5f, 0.f}, {380.f, 140.f}, "Spin", {200.f, 150.f}, 58);
    // Moves the label to the right to leave room for the video icon at the button's left edge.
    video->transform()->GetChild(0)->GetComponent<RectTransform>()->SetAnchoredPosition({40.f, 0.f});
    UiStyle::Icon("Icon", video->transform(), {0.f, 0.5f}, {84.f, 84.f}, Sprite::Icon(UiStyle::Icons::Video),
                  {64.f, 0.f});
    Button* close = UiStyle::CloseButton(popup);

    const Ref<FortuneWheelManager> self(wheel);
    // Both buttons share this handler, which does not tell the manager which one was pressed.
    const auto spin = [self] {
        if (FortuneWheelManager* w = self.Get()) w->TurnWheelButtonClick();
    };
    free->onClick.AddListener(spin);
    video->onClick.AddListener(spin);
    const Ref<BaseUI> ui(popup.ui);
    close->onClick.AddListener([ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
    });
    popup.ui->eventShow.push_back([self] {
        if (FortuneWheelManager* w = self.Get()) w->OpenSpin();
    });
    popup.ui->eventHide.push_back([self] {
        if (FortuneWheelManager* w = self.Get()) w->ClosePopup();
    });

    wheel->FreeTurnButton = free;
    wheel->PaidTurnButton = video;
    wheel->btnClose = close;
    wheel->Circle = circle;
    wheel->txtTime = time;
    return object;
}

}  // namespace hm
