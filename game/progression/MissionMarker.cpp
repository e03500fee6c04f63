#include "game/progression/MissionMarker.h"

#include "engine/core/Transform.h"

namespace hm {

void MissionMarker::OnEnable() {
    if (transform()->childCount() == 0) return;
    Transform* arrow = transform()->GetChild(0);
    arrow->SetLocalPosition(glm::vec3(0.f));
    arrow->SetLocalEulerAngles(glm::vec3(0.f));
    bob_ = Tween::LocalMove(arrow, {0.f, bobHeight, 0.f}, bobSeconds)
               .SetLoops(-1, LoopType::Yoyo)
               .SetEase(Ease::InOutQuad);
    turn_ = Tween::LocalRotateBy(arrow, {0.f, 360.f, 0.f}, turnSeconds).SetLoops(-1).SetEase(Ease::Linear);
}

void MissionMarker::OnDisable() {
    bob_.Kill();
    turn_.Kill();
}

}  // namespace hm
