#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace hm {

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* object) {
    State s;
    for (const GameObject* o = object; o; o = o->parentObject()) {
        // A final class: an exact type test finds it without a cast per component.
        for (const auto& owned : o->components()) {
            const Component& c = *owned;
            if (typeid(c) != typeid(CanvasGroup) || !c.enabled()) continue;
            const auto& g = static_cast<const CanvasGroup&>(c);
            s.alpha *= std::clamp(g.alpha, 0.f, 1.f);
            s.interactable = s.interactable && g.interactable;
            s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
        }
    }
    if (s.alpha <= 0.f) s.blocksRaycasts = false;
    return s;
}

}  // namespace hm
