/*
 * Awake records the normal scale, each enabling starts a timer with a newly picked interval, and
 * each tick runs a 0.8 s swell.
 */
#include "game/presentation/AnimScaleLoop.h"

#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "game/presentation/AnimRandom.h"

namespace hm {

void AnimScaleLoop::Awake() {
    originScale = transform()->localScale();
}

void AnimScaleLoop::OnEnable() {
    timer_.Dispose();
    timer_ = Timer::Interval(AnimRandom::Range(3.f, 4.f), this, [this] { Swell(); },
                             {.binding = TimerBinding::EnabledState});
}

void AnimScaleLoop::OnDisable() {
    swell_.Kill();
    // A swell cut short would leave the icon enlarged, so its own size is restored on hiding.
    transform()->SetLocalScale(originScale);
}

void AnimScaleLoop::Swell() {
    swell_.Kill();
    swell_ = Sequence::Create()
                 .Append(Tween::Scale(transform(), originScale * kSwell, 0.5f).SetEase(Ease::OutBounce))
                 .Append(Tween::Scale(transform(), originScale, 0.3f));
}

}  // namespace hm
