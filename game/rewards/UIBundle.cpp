#include "game/rewards/UIBundle.h"

#include "engine/core/Log.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/ui/BaseUI.h"

namespace hm {

using Observer::EventDispatcherExtension;

void UIBundle::OnEnable() {
    EventDispatcherExtension::RegisterListener<EventID::OnBundle, &UIBundle::OnBundle>(this);
}

void UIBundle::OnDisable() {
    EventDispatcherExtension::RemoveListener<EventID::OnBundle, &UIBundle::OnBundle>(this);
}

void UIBundle::EnableBundle(int bundle) {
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
