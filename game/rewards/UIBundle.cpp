/*
 * Listens for OnBundle while enabled, switches on the one bundle offer that the event's index
 * names and then shows the popup.
 */
#include "game/rewards/UIBundle.h"

#include "engine/core/Log.h"
#include "game/ui/BaseUI.h"

namespace hm {

void UIBundle::OnEnable() {
    listeners_.Add<EventID::OnBundle, &UIBundle::OnBundle>(this);
}

void UIBundle::OnDisable() {
    listeners_.Clear();
}

void UIBundle::EnableBundle(int bundle) {
    // Everything is hidden before the index is checked, so a bad index such as 3 leaves no earlier
    // offer showing.
    for (const Ref<GameObject>& offer : bundles)
        if (GameObject* o = offer.Get()) o->SetActive(false);
    if (bundle < 0 || bundle >= int(bundles.size())) {
        Log::Error("bundle offer ", bundle, " does not exist (0 to 2)");
        return;
    }
    if (GameObject* o = bundles[size_t(bundle)].Get()) o->SetActive(true);
}

void UIBundle::OnBundle(int bundle) {
    EnableBundle(bundle);
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

}  // namespace hm
