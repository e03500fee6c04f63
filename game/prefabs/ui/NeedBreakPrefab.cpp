/*
 * Builds the popup that invites the player to watch a video, and wires its two buttons. The
 * component goes on the popup's root first, then the panel is filled, and last the clicks are tied
 * to that component: the yellow button calls WatchAds, the close button HidePopup. The caller gets
 * the component back, not the game object.
 */
#include "game/prefabs/ui/NeedBreakPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UINeedBreak.h"

namespace hm {

namespace {

constexpr char32_t kTea = 0x2615;

}  // namespace

UINeedBreak* NeedBreakPrefab::Build(Transform* parent) {
    World::BuildScope build;
    UiStyle::Popup popup = UiStyle::PopupWindow(kName, parent, {860.f, 980.f});
    popup.ui->isChangeControl = true;
    UINeedBreak* prompt = popup.root->gameObject()->AddComponent<UINeedBreak>();
    Transform* panel = popup.panel->transform();
    UiStyle::TitleRibbon(popup.panel, "Time for a break?", kRowTitle, 640.f);

    Image* well = UiStyle::Inset("Well", panel, {0.5f, 1.f}, {300.f, 300.f}, {0.f, -110.f});
    // Half of the 300 side, which rounds the square inset into a circle.
    well->cornerRadius = 150.f;
    well->raycastTarget = false;
    UiStyle::Icon("Icon", well->transform(), {0.5f, 0.5f}, {220.f, 220.f}, Sprite::Icon(kTea));
    Text* text = UiStyle::Label("Text", panel, {0.5f, 0.5f}, {720.f, 220.f},
                                "You have been farming for a while. Watch a short video and carry on!", 46.f,
                                {0.f, -60.f}, kRowText);
    text->wrap = true;

    Button* watch = UiStyle::MainButton("BtnWatch", panel, {0.5f, 0.f}, {520.f, 140.f}, "Watch ad",
                                        {0.f, 70.f}, kRowWatch);
    Button* close = UiStyle::CloseButton(popup);
    // The listeners hold a Ref and look the prompt up again on a click, so a click does nothing
    // once Get() returns null.
    const Ref<UINeedBreak> self(prompt);
    watch->onClick.AddListener([self] {
        if (UINeedBreak* p = self.Get()) p->WatchAds();
    });
    close->onClick.AddListener([self] {
        if (UINeedBreak* p = self.Get()) p->HidePopup();
    });
    return prompt;
}

}  // namespace hm
