/*
 * Turns the public tween calls into nodes of the current World's tween manager. The factories
 * create a node and fill in what its kind needs; start values are not read here but when the tween
 * starts. The control methods find the node again from the handle's manager serial, slot and
 * generation, and do nothing when these no longer match. Once a node belongs to a sequence, its
 * loops, delay and kill are out of reach, because the sequence has already laid out its span.
 */
#include "engine/time/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/time/TweenManager.h"

namespace hm {
namespace {

TweenManager& Manager() {
    return World::Current().tweens();
}

}  // namespace

void TweenControl::Kill(bool complete) const {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) m->KillNode(*n, complete);
}

bool TweenControl::IsActive() const {
    const TweenManager* m = TweenManager::Of(*this);
    const TweenManager::Node* n = m ? m->Resolve(*this) : nullptr;
    return n && m->IsActive(*n);
}

bool TweenControl::IsPlaying() const {
    const TweenManager* m = TweenManager::Of(*this);
    const TweenManager::Node* n = m ? m->Resolve(*this) : nullptr;
    if (!n || !m->IsActive(*n)) return false;
    // A tween in a sequence answers for the whole sequence, so it counts as playing before its own
    // span is reached and after it has passed.
    return n->parent >= 0 ? m->nodes_[size_t(n->parent)].started : n->started;
}

void TweenControl::DoSetEase(Ease ease) const {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) n->ease = ease;
}

void TweenControl::DoSetLoops(int count, LoopType type) const {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) {
            if (n->parent >= 0) return;  // its span in the sequence is fixed
            n->loops = count < 0 ? -1 : std::max(count, 1);
            n->loopType = type;
        }
}

// AddToSequence has already folded the delay into the element's start time, so changing it
// afterwards would have no effect on the timeline.
void TweenControl::DoSetDelay(float seconds) const {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this))
            if (!n->started && n->parent < 0) n->delayLeft = std::max(0.f, seconds);
}

// Tick reads this flag from top-level nodes, so inside a sequence the sequence's own clock
// decides.
void TweenControl::DoSetUpdate(bool unscaled) const {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) n->unscaled = unscaled;
}

// Replaces an earlier callback. Finish runs a lone tween's callback once, while Render runs that
// of a tween in a sequence in each forward pass that reaches its end.
void TweenControl::DoOnComplete(std::function<void()> callback) const {
    if (TweenManager* m = TweenManager::Of(*this))
        if (TweenManager::Node* n = m->Resolve(*this)) n->onComplete = std::move(callback);
}

Tween Tween::Move(Transform* target, glm::vec3 to, float duration) {
    return Manager().Create(TweenManager::Kind::Move, target, to, duration);
}

Tween Tween::LocalMove(Transform* target, glm::vec3 to, float duration) {
    return Manager().Create(TweenManager::Kind::LocalMove, target, to, duration);
}

Tween Tween::Scale(Transform* target, glm::vec3 to, float duration) {
    return Manager().Create(TweenManager::Kind::Scale, target, to, duration);
}

Tween Tween::Scale(Transform* target, float to, float duration) {
    return Scale(target, glm::vec3(to), duration);
}

Tween Tween::Rotate(Transform* target, glm::vec3 eulerTo, float duration) {
    return Manager().Create(TweenManager::Kind::Rotate, target, eulerTo, duration);
}

Tween Tween::LocalRotate(Transform* target, glm::vec3 eulerTo, float duration) {
    return Manager().Create(TweenManager::Kind::LocalRotate, target, eulerTo, duration);
}

Tween Tween::RotateBy(Transform* target, glm::vec3 eulerDelta, float duration) {
    return Manager().Create(TweenManager::Kind::RotateBy, target, eulerDelta, duration);
}

Tween Tween::LocalRotateBy(Transform* target, glm::vec3 eulerDelta, float duration) {
    return Manager().Create(TweenManager::Kind::LocalRotateBy, target, eulerDelta, duration);
}

Tween Tween::ShakeRotation(Transform* target, float duration, glm::vec3 strength, int vibrato,
                           float randomness, bool fadeOut) {
    TweenManager& m = Manager();
    Tween t = m.Create(TweenManager::Kind::Shake, target, strength, duration);
    // A null target gives an empty handle, for which Resolve returns null.
    if (TweenManager::Node* n = m.Resolve(t)) {
        n->count = std::max(vibrato, 1);
        n->amount = std::clamp(randomness, 0.f, 180.f);
        n->fadeOut = fadeOut;
        // Each shake takes the next seed, and Apply recomputes the swing from it, so no swing
        // state has to be stored between frames.
        n->seed = m.nextSeed_++;
    }
    return t;
}

Tween Tween::ShakeRotation(Transform* target, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
    return ShakeRotation(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tween::Jump(Transform* target, glm::vec3 to, float jumpPower, int numJumps, float duration) {
    TweenManager& m = Manager();
    Tween t = m.Create(TweenManager::Kind::Jump, target, to, duration);
    if (TweenManager::Node* n = m.Resolve(t)) {
        n->amount = jumpPower;
        // With a count of 0, Hop would stay at 0 and the jump would be a flat move.
        n->count = std::max(numJumps, 1);
    }
    return t;
}

Tween Tween::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                float duration) {
    // Calling an empty std::function throws, so an incomplete pair yields an inactive handle and
    // no node.
    if (!getter || !setter) return {};
    // Narrower values travel as a vec4 padded with zeros, so one Value kind serves all four
    // overloads; the setter drops the padding.
    return Manager().CreateValue(
        target, [g = std::move(getter)] { return glm::vec4(g(), 0.f, 0.f, 0.f); },
        [s = std::move(setter)](const glm::vec4& v) { s(v.x); }, glm::vec4(to, 0.f, 0.f, 0.f), duration);
}

Tween Tween::To(Object* target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                glm::vec2 to, float duration) {
    if (!getter || !setter) return {};
    return Manager().CreateValue(
        target, [g = std::move(getter)] { return glm::vec4(g(), 0.f, 0.f); },
        [s = std::move(setter)](const glm::vec4& v) { s(glm::vec2(v)); }, glm::vec4(to, 0.f, 0.f), duration);
}

Tween Tween::To(Object* target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                glm::vec3 to, float duration) {
    if (!getter || !setter) return {};
    return Manager().CreateValue(
        target, [g = std::move(getter)] { return glm::vec4(g(), 0.f); },
        [s = std::move(setter)](const glm::vec4& v) { s(glm::vec3(v)); }, glm::vec4(to, 0.f), duration);
}

Tween Tween::To(Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                glm::vec4 to, float duration) {
    if (!getter || !setter) return {};
    return Manager().CreateValue(
        target, std::move(getter), [s = std::move(setter)](const glm::vec4& v) { s(v); }, to, duration);
}

int Tween::Kill(Object* target, bool complete) {
    if (!target || !World::HasCurrent()) return 0;
    TweenManager& m = Manager();
    int killed = 0;
    // Tweens started by the completion callbacks of these are left alone.
    const size_t count = m.roots_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied because a completion callback can start tweens, which grows roots_ and may move
        // its storage.
        const TweenManager::Entry e = m.roots_[i];
        TweenManager::Node& n = m.nodes_[e.slot];
        // Stale entries and tweens owned by a sequence are passed over; a sequence holding two
        // tweens on target is killed once and counts as 1.
        if (!n.inUse || n.generation != e.generation || n.parent >= 0 || !m.IsActive(n)) continue;
        if (!m.Targets(n, target)) continue;
        m.KillNode(n, complete);
        ++killed;
    }
    return killed;
}

}  // namespace hm
