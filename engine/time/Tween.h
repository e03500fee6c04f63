#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/time/Ease.h"

namespace hm {

class Object;
class Transform;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// What every tween handle (a single tween or a Sequence) can do. A handle is a small value;
// copies name the same tween, and a handle to a finished or killed tween does nothing.
class TweenControl {
public:
    // Stops the tween where it stands; with complete, first jumps to its end and runs OnComplete
    // (an endless tween ends at the end of its current loop). A tween inside a Sequence belongs
    // to the Sequence and ignores this.
    void Kill(bool complete = false) const;
    // Not yet finished, killed or stopped by the death of its target.
    bool IsActive() const;
    // Active and past its start delay.
    bool IsPlaying() const;

    bool operator==(const TweenControl&) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;

    void DoSetEase(Ease ease) const;
    void DoSetLoops(int count, LoopType type) const;
    void DoSetDelay(float seconds) const;
    void DoSetUpdate(bool unscaled) const;
    void DoOnComplete(std::function<void()> callback) const;

    uint64_t manager_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

template <class Self>
class TweenSetters : public TweenControl {
public:
    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return self();
    }
    // count −1 loops forever; 0 and 1 both mean a single play.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        DoSetLoops(count, type);
        return self();
    }
    // Before the first loop only; the start value is read when the delay ends.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // true: real time, going on while Time::timeScale() is 0.
    Self& SetUpdate(bool unscaled) {
        DoSetUpdate(unscaled);
        return self();
    }
    // Runs once, when the last loop ends (or on Kill(true)); never when the target died.
    Self& OnComplete(std::function<void()> callback) {
        DoOnComplete(std::move(callback));
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// One value animated from where it stands when the tween starts (after its delay) to an end
// value over a duration, on the scaled clock, eased with OutQuad unless told otherwise.
// A tween holds its target through a Ref and stops quietly (no OnComplete) once the target is
// destroyed. The World advances every tween once per frame, after routines and timers.
//   Tween::Scale(tr, 1.2f, 0.5f).SetEase(Ease::OutBounce).OnComplete([=] { ... });
class Tween : public TweenSetters<Tween> {
public:
    using TweenControl::Kill;

    static Tween Move(Transform* target, glm::vec3 to, float duration);
    static Tween LocalMove(Transform* target, glm::vec3 to, float duration);
    static Tween Scale(Transform* target, glm::vec3 to, float duration);
    static Tween Scale(Transform* target, float to, float duration);
    // To a rotation given in Euler degrees, the short way round (world / local).
    static Tween Rotate(Transform* target, glm::vec3 eulerTo, float duration);
    static Tween LocalRotate(Transform* target, glm::vec3 eulerTo, float duration);
    // By a rotation in Euler degrees added to the current one, about world / local axes.
    static Tween RotateBy(Transform* target, glm::vec3 eulerDelta, float duration);
    static Tween LocalRotateBy(Transform* target, glm::vec3 eulerDelta, float duration);
    // Shakes the local rotation by up to strength degrees per axis, vibrato times a second, each
    // swing turned by up to randomness degrees off the last; back at the start rotation at the
    // end. Shakes and jumps default to a linear ease so their rhythm stays even.
    static Tween ShakeRotation(Transform* target, float duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* target, float duration, float strength = 90.f, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    // Moves the world position to `to` in numJumps hops of the given height.
    static Tween Jump(Transform* target, glm::vec3 to, float jumpPower, int numJumps, float duration);

    // Any value reached through a getter and a setter (anchored positions, colours, fades,
    // fills). The target is what the tween is killed with and stops with; null binds it to
    // nothing.
    static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float duration);
    static Tween To(Object* target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                    glm::vec2 to, float duration);
    static Tween To(Object* target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    glm::vec3 to, float duration);
    static Tween To(Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                    glm::vec4 to, float duration);

    // Kills every running tween and sequence that animates target; returns how many.
    static int Kill(Object* target, bool complete = false);
};

}  // namespace hm
