/*
 * Owns the tween records and plays them. Creation takes a slot in nodes_ and lists it in roots_;
 * Tick then advances each live top-level node by its clock, and Advance runs the delay, Startup,
 * then GotoTween or GotoSequence, and Finish when the tween ends. A sequence drives its children
 * through Render, so Tick skips them. Generations tell a reused slot from its former occupant.
 * Callbacks may create or kill tweens while node references are held, so nodes_ must not move its
 * elements when it grows, and kills of a busy node wait in pendingKill.
 */
#include "engine/time/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace hm {
namespace {

// Counts from 1 because a serial of 0 marks an empty handle.
uint64_t NextManagerSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Keeping the top 24 bits gives an integer that a float holds exactly, and dividing by 2^24 maps
// it to 0 up to but not including 1. Index times 4 leaves room for salts 0 to 3 without two draws
// of one shake sharing an input.
float Random01(uint32_t seed, uint32_t index, uint32_t salt) {
    return float(Hash(Hash(seed) ^ Hash(index * 4u + salt)) >> 8) / 16777216.f;
}

glm::vec3 RandomUnit(uint32_t seed, uint32_t index, uint32_t salt) {
    const float z = 2.f * Random01(seed, index, salt) - 1.f;
    const float phi = 2.f * std::numbers::pi_v<float> * Random01(seed, index, salt + 1);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// One parabolic hop per unit of x, peaking at 1.
float Hop(float x) {
    const float s = x - std::floor(x);
    return 4.f * s * (1.f - s);
}

}  // namespace

TweenManager::TweenManager() : serial_(NextManagerSerial()) {
    roots_.reserve(256);
    freeSlots_.reserve(256);
}

TweenManager::~TweenManager() = default;

// A handle kept from another World's manager fails the serial test, so it can't reach an unrelated
// node in the same slot.
TweenManager* TweenManager::Of(const TweenControl& handle) {
    if (!handle.manager_ || !World::HasCurrent()) return nullptr;
    TweenManager& m = World::Current().tweens();
    return m.serial_ == handle.manager_ ? &m : nullptr;
}

TweenManager::Node* TweenManager::Resolve(const TweenControl& handle) {
    if (handle.manager_ != serial_ || handle.slot_ >= nodes_.size()) return nullptr;
    Node& n = nodes_[handle.slot_];
    return n.inUse && n.generation == handle.generation_ ? &n : nullptr;
}

const TweenManager::Node* TweenManager::Resolve(const TweenControl& handle) const {
    return const_cast<TweenManager*>(this)->Resolve(handle);
}

template <class H>
H TweenManager::HandleOf(const Node& n) const {
    H h;
    h.manager_ = serial_;
    h.slot_ = n.slot;
    h.generation_ = n.generation;
    return h;
}

template Tween TweenManager::HandleOf<Tween>(const Node&) const;
template Sequence TweenManager::HandleOf<Sequence>(const Node&) const;

TweenManager::Node& TweenManager::NewNode(Kind kind, Object* target, float duration) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(nodes_.size());
        nodes_.emplace_back().slot = slot;
    }
    // A reused slot still holds the last tween's values, so they are reset here; generation is
    // kept, as it is what makes old handles fail.
    Node& n = nodes_[slot];
    n.inUse = true;
    n.kind = kind;
    n.hasTarget = target != nullptr;
    n.target = target;
    n.ease =
        kind == Kind::Shake || kind == Kind::Jump || kind == Kind::Sequence ? Ease::Linear : Ease::OutQuad;
    n.loopType = LoopType::Restart;
    n.loops = 1;
    n.unscaled = false;
    n.duration = std::max(0.f, duration);
    n.delayLeft = 0.0;
    n.elapsed = 0.0;
    n.started = n.killed = n.busy = false;
    n.pendingKill = PendingKill::None;
    n.parent = -1;
    n.from = n.to = glm::vec4(0.f);
    n.qFrom = n.qTo = glm::quat(1.f, 0.f, 0.f, 0.f);
    n.count = 0;
    n.amount = 0.f;
    n.fadeOut = false;
    n.seed = 0;
    n.seqDuration = n.lastStart = 0.0;
    // Below 0, so that elements starting at exactly 0 count as crossed in the first Render.
    n.prevPos = -1.0;
    n.prevLoop = 0;
    n.lost = false;
    roots_.push_back({slot, n.generation});
    return n;
}

void TweenManager::Release(Node& n) {
    for (const Element& el : n.elements)
        if (!el.isCallback) Release(nodes_[el.slot]);
    n.elements.clear();
    n.get = nullptr;
    n.set = nullptr;
    n.onComplete = nullptr;
    n.target = nullptr;
    n.inUse = false;
    // Makes handles and roots_ entries that name the old tween stale before the slot goes back on
    // the free list.
    ++n.generation;
    freeSlots_.push_back(n.slot);
}

Tween TweenManager::Create(Kind kind, Transform* target, glm::vec3 to, float duration) {
    if (!target) return {};
    Node& n = NewNode(kind, target, duration);
    n.to = glm::vec4(to, 0.f);
    if (kind == Kind::Rotate || kind == Kind::LocalRotate) n.qTo = Transform::EulerToQuat(to);
    return HandleOf<Tween>(n);
}

Tween TweenManager::CreateValue(Object* target, std::function<glm::vec4()> get,
                                std::function<void(const glm::vec4&)> set, glm::vec4 to, float duration) {
    Node& n = NewNode(Kind::Value, target, duration);
    n.get = std::move(get);
    n.set = std::move(set);
    n.to = to;
    return HandleOf<Tween>(n);
}

size_t TweenManager::activeCount() const {
    size_t count = 0;
    for (const Entry& e : roots_) {
        const Node& n = nodes_[e.slot];
        if (n.inUse && n.generation == e.generation && n.parent < 0 && IsActive(n)) ++count;
    }
    return count;
}

// A requested kill counts at once, even while the node is still busy, and a child shares the state
// of its sequence.
bool TweenManager::IsActive(const Node& n) const {
    if (n.killed || n.pendingKill != PendingKill::None) return false;
    if (n.parent >= 0) return IsActive(nodes_[size_t(n.parent)]);
    return !n.hasTarget || n.target.Get() != nullptr;
}

bool TweenManager::Targets(const Node& n, const Object* target) const {
    if (n.kind != Kind::Sequence) return n.hasTarget && n.target.Get() == target;
    return std::any_of(n.elements.begin(), n.elements.end(),
                       [&](const Element& el) { return !el.isCallback && Targets(nodes_[el.slot], target); });
}

bool TweenManager::Startup(Node& n) {
    Object* o = n.target.Get();
    if (n.hasTarget && !o) return false;
    Transform* tr = n.kind == Kind::Value || n.kind == Kind::Sequence ? nullptr : static_cast<Transform*>(o);
    switch (n.kind) {
        case Kind::Value:
            n.from = n.get();
            break;
        case Kind::Move:
        case Kind::Jump:
            n.from = glm::vec4(tr->position(), 0.f);
            break;
        case Kind::LocalMove:
            n.from = glm::vec4(tr->localPosition(), 0.f);
            break;
        case Kind::Scale:
            n.from = glm::vec4(tr->localScale(), 0.f);
            break;
        case Kind::Rotate:
        case Kind::RotateBy:
            n.qFrom = tr->rotation();
            break;
        case Kind::LocalRotate:
        case Kind::LocalRotateBy:
        case Kind::Shake:
            n.qFrom = tr->localRotation();
            break;
        case Kind::Sequence:
            break;
    }
    return true;
}

bool TweenManager::Apply(Node& n, float e) {
    Object* o = n.target.Get();
    if (n.hasTarget && !o) return false;
    Transform* tr = n.kind == Kind::Value || n.kind == Kind::Sequence ? nullptr : static_cast<Transform*>(o);
    const glm::vec3 from(n.from);
    const glm::vec3 to(n.to);
    switch (n.kind) {
        case Kind::Value:
            n.set(n.from + (n.to - n.from) * e);
            break;
        case Kind::Move:
            tr->SetPosition(from + (to - from) * e);
            break;
        case Kind::LocalMove:
            tr->SetLocalPosition(from + (to - from) * e);
            break;
        case Kind::Scale:
            tr->SetLocalScale(from + (to - from) * e);
            break;
        case Kind::Rotate:
            tr->SetRotation(glm::slerp(n.qFrom, n.qTo, e));
            break;
        case Kind::LocalRotate:
            tr->SetLocalRotation(glm::slerp(n.qFrom, n.qTo, e));
            break;
        // Scaling the Euler angles rather than a quaternion keeps full turns: a delta of 720
        // degrees passes 360 at e = 0.5. Multiplying on the left turns about world axes; on the
        // right, as in the next case, about local ones.
        case Kind::RotateBy:
            tr->SetRotation(Transform::EulerToQuat(to * e) * n.qFrom);
            break;
        case Kind::LocalRotateBy:
            tr->SetLocalRotation(n.qFrom * Transform::EulerToQuat(to * e));
            break;
        case Kind::Shake: {
            // Swing points at equal steps, alternating sides, each turned by up to `amount`
            // degrees; the first and last points are the start rotation itself.
            const int points = std::max(2, int(float(n.count) * n.duration));
            // With count 10 and duration 0.5 there are 5 steps; e = 0.5 gives pos 2.5, halfway
            // from point 2 to point 3. At e = 1 the min keeps k at 4 with f = 1, which lands on
            // the zero last point.
            const float pos = std::clamp(e, 0.f, 1.f) * float(points);
            const int k = std::min(int(pos), points - 1);
            const float f = pos - float(k);
            const glm::vec3 base = RandomUnit(n.seed, 0, 0);
            auto point = [&](int i) -> glm::vec3 {
                if (i <= 0 || i >= points) return glm::vec3(0.f);
                const glm::vec3 axis = RandomUnit(n.seed, uint32_t(i), 1);
                const float angle = (2.f * Random01(n.seed, uint32_t(i), 3) - 1.f) * n.amount;
                const glm::vec3 dir = glm::angleAxis(glm::radians(angle), axis) * ((i & 1) ? base : -base);
                const float fade = n.fadeOut ? float(points - i) / float(points) : 1.f;
                return to * dir * fade;
            };
            const glm::vec3 offset = point(k) + (point(k + 1) - point(k)) * f;
            tr->SetLocalRotation(n.qFrom * Transform::EulerToQuat(offset));
            break;
        }
        case Kind::Jump: {
            glm::vec3 p = from + (to - from) * e;
            p.y += n.amount * Hop(e * float(n.count));
            tr->SetPosition(p);
            break;
        }
        case Kind::Sequence:
            break;
    }
    return true;
}

// Poses the tween for a total elapsed time, with no memory of earlier calls, which lets sequences
// play it backwards. With duration 0.5 and 3 loops, elapsed 0.7 is loop 1 at 0.2, so t = 0.4, or
// 0.6 under Yoyo. The last loop ends within kTimeSlack of 1.5 and is then posed at exactly its
// end.
TweenManager::Status TweenManager::GotoTween(Node& n, double elapsed, int loops, bool forceEnd,
                                             bool forward) {
    const double d = n.duration;
    // An endless tween has no last loop, so the current one stands in when forceEnd asks for an
    // end.
    const int lastLoop = loops < 0 ? (d > 0.0 ? int(std::floor(elapsed / d)) : 0) : std::max(loops, 1) - 1;
    const bool done = forceEnd || d <= 0.0 || (loops >= 0 && elapsed >= d * (lastLoop + 1) - kTimeSlack);
    int loop = lastLoop;
    double local = d;
    if (!done) {
        loop = int(std::floor(elapsed / d));
        local = elapsed - loop * d;
    }
    // Zero length leaves nothing to divide by: it jumps to the end going forward and to the start
    // going back.
    double t = d > 0.0 ? local / d : (forward ? 1.0 : 0.0);
    if (n.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    if (!Apply(n, EaseValue(n.ease, float(t)))) return Status::Lost;
    return done ? Status::Done : Status::Running;
}

// Plays the timeline between two positions, taking elements in reverse when moving back. Forward,
// a callback fires when from < start <= to, so adjoining calls don't both fire it: 0.4 to 0.5 runs
// one placed at 0.5, and 0.5 to 0.6 does not. Callbacks can't add elements meanwhile, as
// AddToSequence refuses a started sequence, so el stays valid.
void TweenManager::Render(Node& seq, double from, double to) {
    const bool forward = to >= from;
    const size_t count = seq.elements.size();
    for (size_t k = 0; k < count; ++k) {
        const Element& el = seq.elements[forward ? k : count - 1 - k];
        if (el.isCallback) {
            if (forward && from < el.start && el.start <= to && el.callback) {
                el.callback();
                if (seq.pendingKill != PendingKill::None) return;
            }
            continue;
        }
        // A tween passed over entirely within one frame still matches, so it is started and left
        // at its end.
        const bool hit = forward ? el.start <= to && el.end > from : el.end >= to && el.start < from;
        if (!hit) continue;
        Node& child = nodes_[el.slot];
        // Start values are read on first contact and kept for later loops, so each loop replays
        // the same motion.
        if (!child.started) {
            if (!Startup(child)) {
                seq.lost = true;
                return;
            }
            child.started = true;
        }
        // Clamping puts a tween that the position has passed at its exact end or start.
        const double local = std::clamp(to - el.start, 0.0, el.end - el.start);
        const int loops = child.loops < 0 ? 1 : child.loops;
        if (GotoTween(child, local, loops, false, forward) == Status::Lost) {
            seq.lost = true;
            return;
        }
        if (forward && from < el.end && el.end <= to && child.onComplete) {
            child.onComplete();
            if (seq.pendingKill != PendingKill::None) return;
        }
    }
}

// Goes from last to first so that, where several tweens drive one property, the earliest writes
// last and its start value stands: after scaling 1 to 1.2 and back to 1, the writes are 1.2, then
// 1.
void TweenManager::Rewind(Node& seq) {
    for (size_t k = seq.elements.size(); k-- > 0;) {
        const Element& el = seq.elements[k];
        if (el.isCallback) continue;
        Node& child = nodes_[el.slot];
        if (!child.started) continue;
        if (GotoTween(child, 0.0, child.loops < 0 ? 1 : child.loops, false, false) == Status::Lost) {
            seq.lost = true;
            return;
        }
    }
}

// Works out the loop and the eased position, then lets Render cover the distance since prevPos. On
// a linear 1 s Restart timeline, going from 0.9 to 1.2 renders 0.9 to 1, rewinds, and renders -1
// to 0.2, so callbacks on the way still run. Forcing the end of a finite sequence runs through its
// remaining loops the same way.
TweenManager::Status TweenManager::GotoSequence(Node& n, double elapsed, bool forceEnd) {
    const double d = n.seqDuration;
    // An empty span can't be divided by, so everything at 0 plays once and the sequence is done
    // whatever its loop count.
    if (d <= 0.0) {
        Render(n, n.prevPos, 0.0);
        n.prevPos = 0.0;
        return n.lost ? Status::Lost : Status::Done;
    }
    const int lastLoop = n.loops < 0 ? int(std::floor(elapsed / d)) : std::max(n.loops, 1) - 1;
    const bool done = forceEnd || (n.loops >= 0 && elapsed >= d * (lastLoop + 1) - kTimeSlack);
    int loop = lastLoop;
    double local = d;
    if (!done) {
        loop = int(std::floor(elapsed / d));
        local = elapsed - loop * d;
    }
    // One dead target ends the sequence before this frame moves any of the others.
    for (const Element& el : n.elements)
        if (!el.isCallback && nodes_[el.slot].hasTarget && !nodes_[el.slot].target.Get()) return Status::Lost;
    const bool yoyo = n.loopType == LoopType::Yoyo;
    // Finish each loop the frame ran past, then start the next one from its beginning.
    while (n.prevLoop < loop) {
        const double edge = yoyo && (n.prevLoop & 1) ? 0.0 : d;
        Render(n, n.prevPos, edge);
        if (n.lost) return Status::Lost;
        if (n.pendingKill != PendingKill::None) return Status::Running;
        ++n.prevLoop;
        if (yoyo) {
            n.prevPos = edge;
        } else {
            Rewind(n);
            if (n.lost) return Status::Lost;
            n.prevPos = -1.0;
        }
    }
    double t = local / d;
    if (yoyo && (loop & 1)) t = 1.0 - t;
    const double pos = double(EaseValue(n.ease, float(t))) * d;
    Render(n, n.prevPos, pos);
    n.prevPos = pos;
    if (n.lost) return Status::Lost;
    return done ? Status::Done : Status::Running;
}

void TweenManager::Advance(Node& n, double dt) {
    n.busy = true;
    Status s = Status::Running;
    if (!n.started) {
        n.delayLeft -= dt;
        if (n.delayLeft > kTimeSlack) {
            n.busy = false;
            if (n.hasTarget && !n.target.Get()) Finish(n, false);
            return;
        }
        // Time beyond the delay counts towards the tween: 0.01 s left and a 0.016 s frame give
        // 0.006 s of play.
        dt = std::max(0.0, -n.delayLeft);
        n.delayLeft = 0.0;
        if (Startup(n))
            n.started = true;
        else
            s = Status::Lost;
    }
    if (s == Status::Running) {
        n.elapsed += dt;
        s = n.kind == Kind::Sequence ? GotoSequence(n, n.elapsed, false)
                                     : GotoTween(n, n.elapsed, n.loops, false, true);
    }
    n.busy = false;
    const PendingKill pending = std::exchange(n.pendingKill, PendingKill::None);
    // A dead target wins over a requested completion, so OnComplete stays silent, and a plain kill
    // wins over reaching the end in the same frame.
    if (s == Status::Lost)
        Finish(n, false);
    else if (pending == PendingKill::Complete)
        CompleteNow(n);
    else if (pending == PendingKill::Kill)
        Finish(n, false);
    else if (s == Status::Done)
        Finish(n, true);
}

// An unstarted tween skips its remaining delay but still needs Startup, since Apply works from the
// start values.
void TweenManager::CompleteNow(Node& n) {
    n.busy = true;
    Status s = Status::Running;
    if (!n.started) {
        if (Startup(n))
            n.started = true;
        else
            s = Status::Lost;
    }
    if (s == Status::Running)
        s = n.kind == Kind::Sequence ? GotoSequence(n, n.elapsed, true)
                                     : GotoTween(n, n.elapsed, n.loops, true, true);
    n.busy = false;
    n.pendingKill = PendingKill::None;
    Finish(n, s != Status::Lost);
}

void TweenManager::Finish(Node& n, bool runOnComplete) {
    // The record is released at the end of the next Tick, never while its callbacks may run.
    n.killed = true;
    if (runOnComplete && n.onComplete) {
        // The callback is moved out so that it runs at most once and its captures are freed when
        // it returns. With killed already set, killing the tween from inside it does nothing.
        const std::function<void()> callback = std::move(n.onComplete);
        n.onComplete = nullptr;
        callback();
    }
}

void TweenManager::KillNode(Node& n, bool complete) {
    if (n.killed || n.parent >= 0) return;
    // A busy node is in the middle of Advance or CompleteNow, further up the call stack, so it
    // must not be finished under that call.
    if (n.busy) {
        n.pendingKill = complete ? PendingKill::Complete : PendingKill::Kill;
        return;
    }
    if (complete)
        CompleteNow(n);
    else
        Finish(n, false);
}

// Takes unstarted single tweens that have no owner yet; others are ignored. Delay and loops become
// part of a fixed span: appended at 1.0 with delay 0.25, duration 0.5 and 2 loops, the tween runs
// from 1.25 to 2.25. lastStart stays 1.0, so a Join lines up before the delay.
void TweenManager::AddToSequence(Node& seq, const TweenControl& tween, double at, bool append) {
    if (seq.started || seq.killed) return;
    Node* child = Resolve(tween);
    if (!child || child == &seq || child->kind == Kind::Sequence || child->parent >= 0 || child->started ||
        child->killed)
        return;
    const int loops = child->loops < 0 ? 1 : child->loops;
    const double start = std::max(0.0, at) + child->delayLeft;
    const Element el{child->slot, false, start, start + double(child->duration) * loops, {}};
    auto it = std::upper_bound(seq.elements.begin(), seq.elements.end(), start,
                               [](double v, const Element& e) { return v < e.start; });
    seq.elements.insert(it, el);
    child->parent = int64_t(seq.slot);
    seq.lastStart = std::max(0.0, at);
    seq.seqDuration = append ? el.end : std::max(seq.seqDuration, el.end);
}

void TweenManager::Tick() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Tweens started by callbacks during this pass wait for the next Tick.
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = roots_[i];
        Node& n = nodes_[e.slot];
        if (!n.inUse || n.generation != e.generation || n.killed || n.parent >= 0) continue;
        Advance(n, n.unscaled ? unscaled : scaled);
    }
    size_t out = 0;
    // Compacts roots_ in place, including entries added during the pass. Records are released here
    // because the advancing loop and its callbacks are over.
    for (size_t i = 0; i < roots_.size(); ++i) {
        const Entry e = roots_[i];
        Node& n = nodes_[e.slot];
        if (!n.inUse || n.generation != e.generation || n.parent >= 0) continue;
        if (n.killed) {
            Release(n);
            continue;
        }
        roots_[out++] = e;
    }
    roots_.resize(out);
}

}  // namespace hm
