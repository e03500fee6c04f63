#include "game/deco/AnimAppearDeco.h"

#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "game/presentation/EffectManager.h"

namespace hm {

void AnimAppearDeco::Awake() {
    posOrigin = transform()->localPosition();
}

void AnimAppearDeco::OnEnable() {
    Tween::Kill(this);
    const glm::vec3 raised = posOrigin + glm::vec3(0.f, kDropHeight, 0.f);
    transform()->SetLocalPosition(raised);
    // From the raised point whatever the owner does to the position before the first frame
    // (the room places a shown item at its anchor right after switching it on).
    Transform* tr = transform();
    Tween::To(
        this, [raised] { return raised; }, [tr](glm::vec3 p) { tr->SetLocalPosition(p); }, posOrigin,
        kDropSeconds)
        .SetEase(Ease::OutBounce);
    CancelInvoke("showFX");
    Invoke("showFX", kEffectDelay, [this] { showFX(); });
}

void AnimAppearDeco::showFX() {
    // Where the item comes to rest in the room.
    const Transform* parent = transform()->parent();
    const glm::vec3 at = parent ? parent->TransformPoint(posOrigin) : posOrigin;
    if (EffectManager* fx = EffectManager::instance.Get()) fx->SpawnFx(0, at);
}

}  // namespace hm
