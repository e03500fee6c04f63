#pragma once

#include <functional>

#include "engine/time/Tween.h"

namespace hm {

// A timeline of tweens, intervals and callbacks played as one tween. Build it in the frame it is
// created: once it starts, further additions are ignored. Tweens placed in it are driven by it
// alone (their own Kill is ignored) and read their start values when the timeline first reaches
// them. A sequence eases linearly unless told otherwise; it stops quietly when the target of any
// of its tweens dies, and Tween::Kill(target) kills it as well.
//   Sequence::Create().Append(Tween::Scale(tr, 1.2f, d)).Append(Tween::Scale(tr, 1.f, d)).SetLoops(-1);
class Sequence : public TweenSetters<Sequence> {
public:
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the tween appended, joined or inserted last.
    Sequence& Join(const Tween& tween);
    // At the given time from the start of the timeline.
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Runs when playback passes the end of the timeline so far (forward passes only).
    Sequence& AppendCallback(std::function<void()> callback);
};

}  // namespace hm
