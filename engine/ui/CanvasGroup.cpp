#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace hm {

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* object) {
    State s;
    for (const GameObject* o = object; o; o = o->parentObject()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= std::clamp(g->alpha, 0.f, 1.f);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    if (s.alpha <= 0.f) s.blocksRaycasts = false;
    return s;
}

}  // namespace hm
