/*
 * Builds the overlay as one stretched root and wires its parts before returning it: the banner
 * becomes the BaseUI's PopupShow, and the UITree is handed that BaseUI as its Popup.
 */
#include "game/prefabs/ui/TreePanelPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UITree.h"

namespace hm {

GameObject* TreePanelPrefab::Build(const Template& /*placement*/, Transform* parent) {
    RectTransform* root = UiFactory::CreateElement(kName, parent, {0.5f, 0.5f}, {0.f, 0.f});
    root->Stretch();
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    group->interactable = false;
    // Touch is switched off on the banner here and on the hint below; the hand needs no such line
    // because UiStyle::Icon already does it.
    Image* banner = UiStyle::Panel("Banner", root, {0.5f, 0.f}, {900.f, 190.f}, {0.f, 260.f});
    banner->raycastTarget = false;
    UiStyle::Icon("Hand", banner->transform(), {0.f, 0.5f}, {130.f, 130.f}, Sprite::Icon(char32_t(0x1F446)),
                  {40.f, 0.f})
        ->rectTransform()
        ->SetPivot({0.f, 0.5f});
    // Shifted 70 right of the centre, the 640-wide text spans 200 to 840 of the banner's 900,
    // leaving the left end to the hand.
    Text* hint = UiStyle::Label("Hint", banner->transform(), {0.5f, 0.5f}, {640.f, 150.f},
                                "Tap the tree to shake it", 52.f, {70.f, 0.f}, 86);
    hint->wrap = true;
    hint->raycastTarget = false;
    auto* popup = root->gameObject()->AddComponent<BaseUI>();
    popup->isChangeControl = true;
    popup->PopupShow = banner->transform();
    auto* tree = root->gameObject()->AddComponent<UITree>();
    tree->Popup = popup;
    return root->gameObject();
}

}  // namespace hm
