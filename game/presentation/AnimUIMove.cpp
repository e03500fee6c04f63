/*
 * Looks up its RectTransform once in Awake and restarts the slide at each enabling; on an object
 * without one it does nothing.
 */
#include "game/presentation/AnimUIMove.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

namespace hm {

void AnimUIMove::Awake() {
    rect = dynamic_cast<RectTransform*>(transform());
}

void AnimUIMove::OnEnable() {
    RectTransform* r = rect.Get();
    if (!r) return;
    move_.Kill();
    r->SetAnchoredPosition(posFrom);
    move_ = UiTween::AnchorMove(r, posTo, timeMove).SetEase(ease);
}

}  // namespace hm
