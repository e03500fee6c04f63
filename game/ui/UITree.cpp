/*
 * Shows or hides the overlay when the OnShowUITree event arrives; it listens only while enabled,
 * and without a popup the event does nothing.
 */
#include "game/ui/UITree.h"

#include "game/ui/BaseUI.h"

namespace hm {

void UITree::Awake() {
    if (!Popup) Popup = GetComponent<BaseUI>();
}

void UITree::OnEnable() {
    listeners_.Add<EventID::OnShowUITree, &UITree::OnShowUITree>(this);
}

void UITree::OnDisable() {
    listeners_.Clear();
}

void UITree::OnShowUITree(bool show) {
    BaseUI* popup = Popup.Get();
    if (!popup) return;
    if (show)
        popup->ShowPopup(true);
    else
        popup->HidePopup(true);
}

}  // namespace hm
