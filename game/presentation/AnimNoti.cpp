/*
 * Start records the resting place, and from then on each showing calls Noti, which resets the pose
 * and starts a new timer whose ticks run Hop.
 */
#include "game/presentation/AnimNoti.h"

#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "game/presentation/AnimRandom.h"

namespace hm {

void AnimNoti::Start() {
    posOrigin = transform()->localPosition();
    isSetPos = true;
    Noti();
}

void AnimNoti::OnEnable() {
    // The first showing waits for Start, which remembers the place.
    if (isSetPos) Noti();
}

void AnimNoti::OnDisable() {
    hop_.Kill();
}

void AnimNoti::Noti() {
    hop_.Kill();
    // A hop killed halfway leaves the dot moved and tilted, so both are put back.
    transform()->SetLocalPosition(posOrigin);
    transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    timer_.Dispose();
    timer_ = Timer::Interval(AnimRandom::Range(5.f, 10.f), this, [this] { Hop(); },
                             {.binding = TimerBinding::EnabledState});
}

void AnimNoti::Hop() {
    Transform* t = transform();
    hop_.Kill();
    // The wait and three 0.3 s steps take at most 1.6 s, so a hop ends well within the shortest
    // interval of 5 s.
    hop_ = Sequence::Create()
               .AppendInterval(AnimRandom::Range(0.3f, 0.7f))
               .Append(Tween::LocalMove(t, posOrigin + glm::vec3(0.f, kHop, 0.f), kStepSeconds))
               .Append(Tween::ShakeRotation(t, kStepSeconds, 90.f, 10, 90.f, true))
               .AppendCallback([t] { t->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); })
               .Append(Tween::LocalMove(t, posOrigin, kStepSeconds));
}

}  // namespace hm
