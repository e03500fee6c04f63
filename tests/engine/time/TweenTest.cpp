/*
 * Checks easing curves first on their own and then through tweens that write floats, vectors,
 * colours and transforms, comparing the result after hand-made steps with worked values. A tween
 * reads its start when it begins to play, not when it is created, then writes through its setter
 * each frame until it finishes, is killed or loses its target. Many tests depend on that late read
 * and on tweens being applied in the order they were made. The rest exercise loops, delays,
 * unscaled time, kills from inside callbacks, stale handles and allocation during steady running.
 */
#include <cmath>
#include <vector>

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Ease.h"
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class Host : public Component {};

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // Examples: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutQuad at 0.25 is 2 * 0.25 *
    // 0.25 = 0.125. OutBack and OutElastic go above 1 on the way, so callers must accept values
    // past the target.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutElastic, 0.1f, 1.25f},    {Ease::OutBounce, 1.f, 1.f},
        {Ease::OutElastic, 1.f, 1.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << int(c.ease) << " at " << c.t;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack,
                   Ease::OutBounce, Ease::OutElastic}) {
        // Compared exactly, without a tolerance: a curve that only came close at its ends would
        // leave a finished tween slightly off its target.
        EXPECT_EQ(EaseValue(e, 0.f), 0.f) << int(e);
        EXPECT_EQ(EaseValue(e, 1.f), 1.f) << int(e);
    }
}

class TweenTest : public test::WorldTest {
protected:
    Transform* MakeObject(const char* name = "o", Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
    // Reads and writes the fixture's value through this. There is no target object, and the ease
    // stays at the default unless the caller sets one.
    Tween FloatTween(float to, float duration) {
        return Tween::To(
            nullptr, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    void StepBy(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(dt);
    }
    // Shared by all tweens from FloatTween, so a test has to end one before starting the next
    // unless it wants them to compete.
    float value = 0.f;
};

TEST_F(TweenTest, EasedValuesAtChosenTimes) {
    struct Case {
        Ease ease;
        float at;
        float expected;
    };
    // Each expected value is ten times the eased fraction, since the tween runs from 0 to 10; the
    // elastic and back rows pass 10 before settling.
    const Case cases[] = {{Ease::OutQuad, 0.5f, 7.5f},     {Ease::Linear, 0.25f, 2.5f},
                          {Ease::InQuad, 0.5f, 2.5f},      {Ease::OutBounce, 1.f, 10.f},
                          {Ease::OutElastic, 0.1f, 12.5f}, {Ease::OutBack, 0.5f, 10.876975f}};
    for (const Case& c : cases) {
        value = 0.f;
        FloatTween(10.f, 1.f).SetEase(c.ease);
        world->Step(c.at);
        EXPECT_NEAR(value, c.expected, 1e-4f) << int(c.ease);
        Tween::Kill(nullptr);
        world->tweens().Tick();  // let the finished ones go
        // A further second is as long as the tween itself, so nothing from this row can still
        // write value after the next one resets it.
        StepBy(1.f);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndOnCompleteRunsOnceAtTheEnd) {
    int completes = 0;
    const Tween t = FloatTween(4.f, 1.f).OnComplete([&] { ++completes; });
    StepBy(0.5f);
    // Half time under OutQuad gives 0.75, and 0.75 of 4 is 3; a linear default would give 2.
    EXPECT_FLOAT_EQ(value, 3.f);
    EXPECT_TRUE(t.IsActive());
    StepBy(0.5f);
    EXPECT_FLOAT_EQ(value, 4.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // Keeps stepping after the end to show that OnComplete does not run again.
    StepBy(0.5f, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, TransformTweensWorkInWorldOrLocalSpace) {
    Transform* parent = MakeObject("p");
    parent->SetPosition({10.f, 0.f, 0.f});
    parent->SetLocalScale(glm::vec3(2.f));
    Transform* child = MakeObject("c", parent);
    // The target is in world space: the child starts at the parent's 10, so halfway to 20 is 15.
    // In local terms that is (15 - 10) / 2 = 2.5, because the parent's scale divides the offset.
    Tween::Move(child, {20.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Transform* other = MakeObject("o", parent);
    Tween::LocalMove(other, {1.f, 2.f, 3.f}, 1.f).SetEase(Ease::Linear);
    // One number scales all axes, which is why y is checked halfway and z at the end.
    Tween::Scale(other, 3.f, 1.f).SetEase(Ease::Linear);
    StepBy(0.5f);
    EXPECT_NEAR(child->position().x, 15.f, 1e-4f);
    EXPECT_NEAR(child->localPosition().x, 2.5f, 1e-4f);  // parent scale 2
    EXPECT_NEAR(glm::distance(other->localPosition(), glm::vec3(0.5f, 1.f, 1.5f)), 0.f, 1e-4f);
    EXPECT_NEAR(other->localScale().y, 2.f, 1e-4f);
    StepBy(0.5f);
    EXPECT_NEAR(child->position().x, 20.f, 1e-4f);
    EXPECT_NEAR(other->localScale().z, 3.f, 1e-4f);
}

// Angle in degrees, from 0 to 180, of the rotation that takes a to b. A quaternion and its
// negative are the same rotation, so the sign of w is dropped. Using atan2 keeps small angles
// accurate, where an arc cosine near 1 would lose precision.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

TEST_F(TweenTest, RotationsByDeltaAndToTarget) {
    Transform* parent = MakeObject("p");
    parent->SetEulerAngles({0.f, 90.f, 0.f});
    Transform* t = MakeObject("t", parent);
    t->SetLocalEulerAngles({0.f, 0.f, 10.f});
    // Added to the current rotation about its own z axis, then back to zero.
    Tween::LocalRotateBy(t, {0.f, 0.f, 30.f}, 0.3f).SetEase(Ease::Linear).OnComplete([t] {
        // Started from the completion callback of the first rotation, so it reads its start at 40
        // degrees.
        Tween::LocalRotate(t, {0.f, 0.f, 0.f}, 0.1f);
    });
    // Half of the 30 degree delta is added to the 10 already there, giving 25; the next step
    // completes it at 40.
    world->Step(0.15f);
    EXPECT_NEAR(AngleBetween(t->localRotation(), Transform::EulerToQuat({0.f, 0.f, 25.f})), 0.f, 0.05f);
    world->Step(0.15f);
    EXPECT_NEAR(AngleBetween(t->localRotation(), Transform::EulerToQuat({0.f, 0.f, 40.f})), 0.f, 0.05f);
    // Two steps of 0.1 s for a tween of 0.1 s leave room for it to begin a frame after the
    // callback that made it.
    world->Step(0.1f);
    world->Step(0.1f);
    EXPECT_NEAR(AngleBetween(t->localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)), 0.f, 0.05f);

    // World rotation to a target, through a rotated parent.
    Tween::Rotate(t, {0.f, 0.f, 0.f}, 1.f);
    // The parent is turned by 90 degrees about y, so reaching zero world rotation needs a local
    // rotation that cancels it; the check therefore reads rotation() and not localRotation().
    world->Step(1.f);
    EXPECT_NEAR(AngleBetween(t->rotation(), glm::quat(1.f, 0.f, 0.f, 0.f)), 0.f, 0.05f);
    // The world rotation is zero at this point, so the result of the delta is simply 45 degrees
    // about y.
    Tween::RotateBy(t, {0.f, 45.f, 0.f}, 1.f);
    world->Step(1.f);
    EXPECT_NEAR(AngleBetween(t->rotation(), Transform::EulerToQuat({0.f, 45.f, 0.f})), 0.f, 0.05f);
}

TEST_F(TweenTest, RotationShakeSwingsWithinItsStrengthFadesAndReturns) {
    Transform* t = MakeObject();
    const glm::quat start = Transform::EulerToQuat({0.f, 30.f, 0.f});
    t->SetLocalRotation(start);
    const Tween shake = Tween::ShakeRotation(t, 1.f, 10.f, 10, 20.f, true);
    float early = 0.f, late = 0.f, largest = 0.f;
    for (int i = 0; i < 100; ++i) {
        world->Step(0.01f);
        const float a = AngleBetween(t->localRotation(), start);
        largest = std::max(largest, a);
        // The largest swing of the first 30 frames is compared with that of frames 80 to 98. The
        // last frame is left out because it puts the object back at its start.
        if (i < 30) early = std::max(early, a);
        if (i >= 80 && i < 99) late = std::max(late, a);
    }
    EXPECT_GT(early, 3.f);
    // Up to 10 degrees on each of three axes combine to at most about 10 * sqrt(3) = 17.3 degrees;
    // the extra 0.1 allows for rounding.
    EXPECT_LT(largest, 10.f * std::sqrt(3.f) + 0.1f);
    EXPECT_LT(late, early * 0.5f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_NEAR(AngleBetween(t->localRotation(), start), 0.f, 0.01f);
}

TEST_F(TweenTest, JumpHopsOverTheStraightPath) {
    Transform* t = MakeObject();
    // Two hops share the 1 s, so each lasts 0.5 s and covers 2 units of x. Samples every 0.25 s
    // fall in turn on a peak of height 3 and on a landing at 0.
    Tween::Jump(t, {4.f, 0.f, 0.f}, 3.f, 2, 1.f);
    const std::vector<glm::vec3> expected = {
        {1.f, 3.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 3.f, 0.f}, {4.f, 0.f, 0.f}};
    for (const glm::vec3& p : expected) {
        world->Step(0.25f);
        EXPECT_NEAR(glm::distance(t->position(), p), 0.f, 1e-4f) << p.x;
    }
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> samples;  // every 0.25 s, linear ease from 0 to 1 over 1 s
        bool activeAfter;
    };
    // In the Restart row the fourth sample, at exactly 1 s, is 0: the end of one loop already
    // counts as the start of the next, and only the last loop rests on 1. An even number of Yoyo
    // loops ends back at 0. The ninth sample shows whether the tween is still moving.
    const Case cases[] = {
        {2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.f, 0.25f, 0.5f, 0.75f, 1.f, 1.f}, false},
        {2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.f}, false},
        {3, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.25f}, true},
        {-1, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.25f}, true},
    };
    for (const Case& c : cases) {
        value = 0.f;
        int completes = 0;
        const Tween t = FloatTween(1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completes;
        });
        std::vector<float> seen;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            world->Step(0.25f);
            seen.push_back(value);
        }
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(seen[i], c.samples[i], 1e-5f) << c.loops << " " << i;
        EXPECT_EQ(t.IsActive(), c.activeAfter) << c.loops;
        EXPECT_EQ(completes, c.activeAfter ? 0 : 1) << c.loops;
        // Rows that still loop would go on writing value, and their OnComplete refers to this
        // pass's completes.
        t.Kill();
    }
    // Forever means forever.
    const Tween endless = FloatTween(1.f, 0.5f).SetLoops(-1);
    // That is 200 loops, enough to show that the negative count is not used up.
    world->RunFor(100.f, 0.25f);
    EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    value = 0.f;
    const Tween t = FloatTween(10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    world->Step(0.25f);
    // A waiting tween is active but not playing; the two states part only during the delay.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    value = 4.f;  // moved while the tween waits
    world->Step(0.25f);
    EXPECT_FLOAT_EQ(value, 4.f);
    EXPECT_TRUE(t.IsPlaying());
    // The start was read as 4 when the delay ran out, so halfway to 10 is 4 + 6 * 0.5 = 7; a start
    // read at creation would give 5.
    world->Step(0.5f);
    EXPECT_FLOAT_EQ(value, 7.f);
    // Ended first because the next tween writes the same value.
    t.Kill();
    // A delay ending mid-frame hands the rest of the frame to the tween.
    value = 0.f;
    FloatTween(10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.25f);
    // The delay takes 0.25 s of this frame, and the remaining 0.25 s moves the tween a quarter of
    // the way, to 2.5.
    world->Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
    float scaled = 0.f, unscaled = 0.f;
    Tween::To(
        nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 1.f);
    Tween::To(
        nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.f, 1.f)
        .SetUpdate(true);
    Time::SetTimeScale(0.f);
    // One second of real time completes the unscaled tween, while the scaled one gains none and
    // stays at its start.
    StepBy(0.25f, 4);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 1.f);
    Time::SetTimeScale(0.5f);
    // Half speed turns this 0.5 s step into 0.25 s for the scaled tween, which is a quarter of its
    // duration.
    StepBy(0.5f);
    EXPECT_FLOAT_EQ(scaled, EaseValue(Ease::OutQuad, 0.25f));
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
    int completes = 0;
    value = 0.f;
    const Tween a = FloatTween(10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    world->Step(0.5f);
    a.Kill();
    world->Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5.f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(a.IsActive());

    // Starts from the 5 left by the killed tween and would loop without end.
    const Tween b = FloatTween(20.f, 1.f).SetLoops(-1).OnComplete([&] { ++completes; });
    world->Step(0.25f);
    // A completing kill jumps to the end value and runs OnComplete even for an endless tween. The
    // repeated kill below finds it dead and must not run the callback again.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 20.f);
    EXPECT_EQ(completes, 1);
    b.Kill(true);
    EXPECT_EQ(completes, 1);

    // Completing a tween that is still in its delay reads its start value then.
    value = 1.f;
    // Killed before any step and with all 5 s of delay left, yet it still lands on 3 and
    // completes.
    FloatTween(3.f, 1.f).SetDelay(5.f).OnComplete([&] { ++completes; }).Kill(true);
    EXPECT_FLOAT_EQ(value, 3.f);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    for (const bool complete : {false, true}) {
        Transform* a = MakeObject("a");
        Transform* b = MakeObject("b");
        int completes = 0;
        Tween::Move(a, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
        Tween::Scale(a, 2.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
        const Tween onB = Tween::Move(b, {10.f, 0.f, 0.f}, 1.f);
        world->Step(0.5f);
        // Both tweens on a are found and counted, and the one on b is not. The second call for a,
        // further down, returns 0 because killed tweens no longer match.
        EXPECT_EQ(Tween::Kill(a, complete), 2);
        world->Step(0.25f);
        EXPECT_FLOAT_EQ(a->position().x, complete ? 10.f : 5.f);
        EXPECT_FLOAT_EQ(a->localScale().x, complete ? 2.f : 1.5f);
        EXPECT_EQ(completes, complete ? 2 : 0);
        EXPECT_TRUE(onB.IsActive());
        EXPECT_EQ(Tween::Kill(a, complete), 0);
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        // Lets the deferred destruction take effect and the tween on b finish or stop before the
        // next pass.
        world->Step(1.f);
    }
}

TEST_F(TweenTest, TargetDestroyedMidTweenStopsQuietly) {
    Transform* t = MakeObject();
    // Lets the generic tween be bound to a component instead of the transform; the component goes
    // away with its object.
    Host* host = t->gameObject()->AddComponent<Host>();
    int completes = 0;
    float fade = 0.f;
    const Tween move = Tween::Move(t, {10.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completes; });
    const Tween generic = Tween::To(
                              host, [&] { return fade; }, [&](float v) { fade = v; }, 1.f, 1.f)
                              .OnComplete([&] { ++completes; });
    const Tween delayed = Tween::Scale(t, 2.f, 1.f).SetDelay(0.75f).OnComplete([&] { ++completes; });
    world->Step(0.5f);
    Destroy(t->gameObject());
    world->Step(0.25f);  // the object goes at the end of this frame
    // The setter writes a local and never touches the host, so only the tween's own check of its
    // target can stop fade from changing in the steps below.
    const float seen = fade;
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    StepBy(0.5f, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(fade, seen);
    EXPECT_EQ(world->tweens().activeCount(), 0u);
}

TEST_F(TweenTest, CompletionChainsAndTheLaterTweenWins) {
    Transform* t = MakeObject();
    // The chest's swell: up with a bounce, then back, twice in a row like quick clicks.
    for (int click = 0; click < 2; ++click) {
        // The second click comes while the first swell is running, so two chains write the same
        // scale for a while. The return started by the second chain ends last, at about 1.05 s,
        // and leaves the scale at 1.
        Tween::Scale(t, 1.15f, 0.5f).SetEase(Ease::OutBounce).OnComplete([t] { Tween::Scale(t, 1.f, 0.3f); });
        world->Step(0.25f);
    }
    world->RunFor(2.f, 0.05f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.f);
    EXPECT_EQ(world->tweens().activeCount(), 0u);

    value = 0.f;
    FloatTween(10.f, 1.f).SetEase(Ease::Linear);
    // Created second, so it is applied after the first in every frame. It runs from 5 to -10,
    // which makes its halfway point 5 - 7.5 = -2.5, and its own end wins.
    FloatTween(-10.f, 1.f).SetEase(Ease::Linear);
    world->Step(0.5f);
    EXPECT_FLOAT_EQ(value, -2.5f);  // the second read its start after the first had moved to 5
    world->Step(0.5f);
    EXPECT_FLOAT_EQ(value, -10.f);
}

TEST_F(TweenTest, ZeroLengthTweenSetsTheValueOnItsFirstFrame) {
    Transform* t = MakeObject();
    int completes = 0;
    Tween::Scale(t, 1.1f, 0.f).OnComplete([&] { ++completes; });
    // Made in the same frame as the zero-length tween but begins after it, so it runs from 1.1 to
    // 1 and is halfway, at 1.05, after 0.1 s.
    Tween::Scale(t, 1.f, 0.2f).SetEase(Ease::Linear);
    world->Step(0.1f);
    EXPECT_NEAR(t->localScale().x, 1.05f, 1e-5f);  // the second one started from 1.1
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndOthers) {
    int completes = 0;
    float other = 0.f;
    Tween victim = Tween::To(
        nullptr, [&] { return other; }, [&](float v) { other = v; }, 1.f, 2.f);
    // Left empty first so that the setter can capture it by reference; it holds the real tween
    // before the first step calls the setter.
    Tween self;
    self = Tween::To(
        nullptr, [&] { return value; },
        [&](float v) {
            value = v;
            if (v > 0.5f) {
                // OutQuad gives 0.4375 at 0.25 s and 0.75 at 0.5 s, so this first runs on the
                // second frame. Completing writes the end value through this same setter, which
                // asks for the kill again with v at 1; the repeat must neither recurse without end
                // nor complete twice.
                self.Kill(true);
                victim.Kill();
            }
        },
        1.f, 1.f);
    self.OnComplete([&] { ++completes; });
    // These 2 s are the victim's whole duration, so it would have reached 1 if the kill from
    // another tween's setter had failed.
    StepBy(0.25f, 8);
    EXPECT_FLOAT_EQ(value, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_LT(other, 1.f);
}

// The interface's uses: an anchored position bobbing forever, a colour fading after a delay, a fill.
TEST_F(TweenTest, GenericTweensCoverPositionsColoursAndFills) {
    Transform* owner = MakeObject();
    glm::vec2 anchored(0.f, 0.f);
    glm::vec4 colour(1.f);
    float fill = 0.f;
    Tween::To(
        owner, [&] { return anchored; }, [&](glm::vec2 p) { anchored = p; }, glm::vec2(0.f, -150.f), 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    Tween::To(
        owner, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1.f, 1.f, 1.f, 0.f), 0.4f)
        .SetEase(Ease::Linear)
        .SetDelay(1.f);
    Tween::To(
        owner, [&] { return fill; }, [&](float f) { fill = f; }, 0.5f, 1.f);
    // After half a second the position is at -150 * 0.5 = -75, the colour is still in its delay,
    // and the fill is at 0.5 * 0.75 = 0.375 under the default ease.
    world->Step(0.5f);
    EXPECT_FLOAT_EQ(anchored.y, -75.f);
    EXPECT_FLOAT_EQ(colour.a, 1.f);
    EXPECT_FLOAT_EQ(fill, 0.375f);
    // Now at 1.2 s: the position is 0.2 s into its way back, -150 * 0.8 = -120, and the fade has
    // had 0.2 of its 0.4 s, so alpha is 0.5.
    world->Step(0.7f);
    EXPECT_FLOAT_EQ(anchored.y, -120.f);  // on its way back
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(fill, 0.5f);
    // The fill has finished, which leaves the bobbing position and the fading colour to be
    // counted.
    EXPECT_EQ(Tween::Kill(owner), 2);
}

TEST_F(TweenTest, RunningTweensDoNotAllocatePerFrame) {
    // Everything loops without end, so the number of active tweens stays constant during the
    // measured frames.
    for (int i = 0; i < 100; ++i) {
        Transform* t = MakeObject();
        Tween::Move(t, {1.f, 2.f, 3.f}, 1.f).SetLoops(-1, LoopType::Yoyo);
        Tween::LocalRotateBy(t, {0.f, 0.f, 90.f}, 0.7f).SetLoops(-1);
        Tween::ShakeRotation(t, 0.5f).SetLoops(-1);
        Tween::To(
            t, [t] { return t->localScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, glm::vec3(2.f),
            0.3f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    int beats = 0;
    Sequence::Create()
        .Append(Tween::Scale(MakeObject(), 1.2f, 0.2f))
        .AppendCallback([&] { ++beats; })
        .Append(FloatTween(1.f, 0.2f))
        .SetLoops(-1);
    // Warm-up frames, so that start values are read and first-use allocations are over before
    // counting starts.
    Step(10);
    test::AllocationScope scope;
    Step(120);
    EXPECT_EQ(scope.count(), 0u);
    // Four tweens on each of 100 objects plus the one sequence; the tweens inside the sequence are
    // not counted separately.
    EXPECT_EQ(world->tweens().activeCount(), 401u);
    EXPECT_EQ(beats, 5);  // at 0.2 s and every 0.4 s after, over 130 frames
}

TEST_F(TweenTest, HandlesOutliveTheirTweensSafely) {
    const Tween old = FloatTween(1.f, 0.1f);
    // Twenty frames are about 0.33 s, well past the tween's 0.1 s.
    Step(20);
    EXPECT_FALSE(old.IsActive());
    const Tween reused = FloatTween(1.f, 1.f);  // likely takes the same record
    // The old handle has to recognise that its tween is gone, even if the record now holds
    // another; otherwise this would complete the new tween early.
    old.Kill(true);
    EXPECT_TRUE(reused.IsActive());
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();
    // A null transform yields an inactive handle at once. Tween::To is different: there a null
    // target just means that the tween belongs to no object.
    EXPECT_FALSE(Tween::Move(nullptr, {}, 1.f).IsActive());
}

}  // namespace
}  // namespace hm
