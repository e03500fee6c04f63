/*
 * Remembers the button's scale at Start; each click then replaces any running squeeze with a scale
 * tween down and back, 0.2 s in all.
 */
#include "game/presentation/AnimButton.h"

#include "engine/core/Transform.h"
#include "engine/time/Tween.h"

namespace hm {

void AnimButton::Start() {
    originScale = transform()->localScale();
}

void AnimButton::OnPointerClick(const PointerEventData& /*data*/) {
    squeeze_.Kill();
    squeeze_ = Sequence::Create()
                   .Append(Tween::Scale(transform(), originScale * kSqueeze, kHalfSeconds))
                   .Append(Tween::Scale(transform(), originScale, kHalfSeconds));
}

}  // namespace hm
