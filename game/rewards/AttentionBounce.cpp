/*
 * Chains two scale tweens; the returned one covers the growing half, so killing it later does not
 * stop the shrink.
 */
#include "game/rewards/AttentionBounce.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace hm {

Tween AttentionBounce::Play(Transform* target, std::function<void()> onBack) {
    // Held as a Ref because the target may be gone when the first half ends.
    const Ref<Transform> ref(target);
    return Tween::Scale(target, kScale, kHalfSeconds)
        .SetEase(Ease::OutBounce)
        .OnComplete([ref, onBack = std::move(onBack)] {
            if (Transform* t = ref.Get()) Tween::Scale(t, 1.f, kHalfSeconds);
            if (onBack) onBack();
        });
}

}  // namespace hm
