/*
 * Shrinks its object to nothing and tweens it back to the scale stored in Awake.
 */
#include "game/farm/TreeGrowUp.h"

#include "engine/core/Transform.h"
#include "engine/time/Ease.h"
#include "engine/time/Tween.h"

namespace hm {

void TreeGrowUp::Awake() {
    originScale = transform()->localScale();
}

void TreeGrowUp::OnEnable() {
    if (!isNeedCallFunction) ScaleFunction();
}

void TreeGrowUp::ScaleFunction() {
    // Without this, a replay would leave the earlier tween running.
    Tween::Kill(transform());
    transform()->SetLocalScale(glm::vec3(0.f));
    Tween::Scale(transform(), originScale, kSeconds).SetEase(Ease::OutBounce);
}

}  // namespace hm
