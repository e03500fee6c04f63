/*
 * Builds the gold, gem and boost popups from one shared layout. RewardLayout makes the window with
 * its title, glow, icon, amount, text line, video button and close button, and returns the parts a
 * builder still needs. Each builder then adds its own component to the popup's root, hands it
 * those parts and connects it through WireOpenClose and WireAds. From then on the popup's show and
 * hide events and the video button drive that component.
 */
#include "game/prefabs/rewards/RewardPopupPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/rewards/RewardTexts.h"
#include "game/rewards/UIBoost.h"
#include "game/rewards/UIRewardGem.h"
#include "game/rewards/UIRewardGold.h"
#include "game/ui/BaseUI.h"

namespace hm {

namespace {

constexpr glm::vec2 kPanel{820.f, 900.f};

// The parts of a finished popup that the builders wire up; amount and ads are null only while
// RewardLayout is still running.
struct Layout {
    UiStyle::Popup popup;
    Text* amount;
    Button* ads;
};

// A title, a big icon with an amount under it, a line of text, and the video button.
Layout RewardLayout(const char* name, Transform* parent, const std::string& title, int titleRow,
                    char32_t icon, const std::string& line, int lineRow) {
    Layout out{UiStyle::PopupWindow(name, parent, kPanel), nullptr, nullptr};
    out.popup.ui->isChangeControl = true;
    Transform* panel = out.popup.panel->transform();
    UiStyle::TitleRibbon(out.popup.panel, title, titleRow, 620.f);
    // The glow is created before the icon so that it lies behind it. Measured down from the
    // panel's top, both share a centre: 110 + 340 / 2 = 160 + 240 / 2 = 280.
    Image* glow = UiFactory::CreateImage("Glow", panel, {0.5f, 1.f}, {340.f, 340.f}, {0.f, -110.f},
                                         {1.f, 0.93f, 0.55f, 1.f});
    glow->sprite = Sprite::Shape(SpriteShape::Circle);
    glow->raycastTarget = false;
    UiStyle::Icon("Icon", panel, {0.5f, 1.f}, {240.f, 240.f}, Sprite::Icon(icon), {0.f, -160.f});
    // Starts empty: the gold and gem components receive this text to fill, while BuildBoost sets a
    // fixed one.
    out.amount = UiStyle::Number("Amount", panel, {0.5f, 1.f}, {600.f, 110.f}, "", 96.f, {0.f, -460.f});
    out.amount->raycastTarget = false;
    UiStyle::Label("Line", panel, {0.5f, 1.f}, {720.f, 70.f}, line, 42.f, {0.f, -580.f}, lineRow)
        ->raycastTarget = false;
    out.ads = UiStyle::MainButton("BtnAds", panel, {0.5f, 0.f}, {460.f, 140.f}, "Watch ad", {0.f, 70.f}, 25);
    // Relies on MainButton making its label the first child. The label moves 44 to the right to
    // make room for the video icon at the button's left end.
    out.ads->transform()->GetChild(0)->GetComponent<RectTransform>()->SetAnchoredPosition({44.f, 0.f});
    UiStyle::Icon("Video", out.ads->transform(), {0.f, 0.5f}, {90.f, 90.f},
                  Sprite::Icon(UiStyle::Icons::Video), {60.f, 0.f});
    Button* close = UiStyle::CloseButton(out.popup);
    // The listener holds a Ref and asks it again at each click, so a click after the popup is gone
    // does nothing.
    const Ref<BaseUI> ui(out.popup.ui);
    close->onClick.AddListener([ui] {
        if (BaseUI* b = ui.Get()) b->HidePopup(true);
    });
    return out;
}

// Forwards the popup's show and hide events to the panel component. T needs no common base class,
// just OnOpenPopup and OnClosePopup. The callbacks are appended, so ones already registered stay
// in place.
template <class T>
void WireOpenClose(BaseUI* popup, T* panel) {
    const Ref<T> self(panel);
    popup->eventShow.push_back([self] {
        if (T* p = self.Get()) p->OnOpenPopup();
    });
    popup->eventHide.push_back([self] {
        if (T* p = self.Get()) p->OnClosePopup();
    });
}

template <class T>
void WireAds(Button* button, T* panel) {
    const Ref<T> self(panel);
    button->onClick.AddListener([self] {
        if (T* p = self.Get()) p->ButtonAds();
    });
}

}  // namespace

GameObject* RewardPopupPrefabs::BuildGold(const Template& /*placement*/, Transform* parent) {
    Layout layout = RewardLayout(kGold, parent, "Treasure chest", 65, UiStyle::Icons::Gold, "Reward", 30);
    auto* gold = layout.popup.root->gameObject()->AddComponent<UIRewardGold>();
    gold->popup = layout.popup.ui;
    gold->txtGold = layout.amount;
    // The component gets the button's transform, not the Button; clicks reach it separately
    // through WireAds.
    gold->btnAds = layout.ads->transform();
    WireOpenClose(layout.popup.ui, gold);
    WireAds(layout.ads, gold);
    return layout.popup.root->gameObject();
}

GameObject* RewardPopupPrefabs::BuildGem(const Template& /*placement*/, Transform* parent) {
    Layout layout = RewardLayout(kGem, parent, "Earn free gems", 96, UiStyle::Icons::Gem, "Reward", 30);
    auto* gem = layout.popup.root->gameObject()->AddComponent<UIRewardGem>();
    gem->popup = layout.popup.ui;
    gem->txtGem = layout.amount;
    gem->btnAds = layout.ads->transform();
    WireOpenClose(layout.popup.ui, gem);
    WireAds(layout.ads, gem);
    return layout.popup.root->gameObject();
}

// Unlike the other two, the boost component receives neither the amount nor the button's
// transform, since its amount is the fixed "x2" set here.
GameObject* RewardPopupPrefabs::BuildBoost(const Template& /*placement*/, Transform* parent) {
    Layout layout = RewardLayout(kBoost, parent, "Double experience", 62, 0x1F680,
                                 "Double experience for 30 minutes", 63);
    layout.amount->text = "x2";
    UiStyle::Localize(layout.amount, RewardTexts::kDouble);
    auto* boost = layout.popup.root->gameObject()->AddComponent<UIBoost>();
    boost->popup = layout.popup.ui;
    WireOpenClose(layout.popup.ui, boost);
    WireAds(layout.ads, boost);
    return layout.popup.root->gameObject();
}

}  // namespace hm
