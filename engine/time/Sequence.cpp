/*
 * Builds a timeline by filling a tween manager node whose elements are kept sorted by start time.
 * Each builder call looks the node up again through the handle, so calls on an empty or outdated
 * handle change nothing and still return the sequence for chaining. Tweens are placed through
 * AddToSequence, while intervals and callbacks edit the node directly.
 */
#include "engine/time/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/time/TweenManager.h"

namespace hm {

Sequence Sequence::Create() {
    TweenManager& m = World::Current().tweens();
    return m.HandleOf<Sequence>(m.NewNode(TweenManager::Kind::Sequence, nullptr, 0.f));
}

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) m->AddToSequence(*n, tween, n->seqDuration, true);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) m->AddToSequence(*n, tween, n->lastStart, false);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) m->AddToSequence(*n, tween, at, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this); n && !n->started)
            n->seqDuration += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this); n && !n->started && callback) {
            const double at = n->seqDuration;
            // The upper bound puts the callback after elements with the same start, so equal times
            // run forward in the order they were added.
            auto it = std::upper_bound(n->elements.begin(), n->elements.end(), at,
                                       [](double v, const TweenManager::Element& e) { return v < e.start; });
            n->elements.insert(it, TweenManager::Element{0, true, at, at, std::move(callback)});
        }
    return *this;
}

}  // namespace hm
