/*
 * Builds timelines out of tweens, gaps and callbacks, steps the world in chosen amounts and
 * compares the values reached with ones worked out by hand. The tweens mostly write plain floats
 * through pointers, with linear ease, so an expected value is a simple proportion of elapsed time.
 * A sequence takes over the tweens added to it and drives them itself; looping, delay, ease,
 * killing and the death of a target then act on the timeline as a whole. Steps that land inside,
 * exactly on and far beyond item boundaries check the order in which items are applied.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class SequenceTest : public test::WorldTest {
protected:
    // The start value is not passed in: the getter supplies it when the tween begins. With a null
    // target no object's death can end the tween, so the float behind v must outlive it.
    Tween Linear(float* v, float to, float duration) {
        return Tween::To(
                   nullptr, [v] { return *v; }, [v](float x) { *v = x; }, to, duration)
            .SetEase(Ease::Linear);
    }
    // Values are read after each step, so the first sample belongs to time dt and not to 0.
    std::vector<float> Sample(const float* v, int frames, float dt) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            world->Step(dt);
            out.push_back(*v);
        }
        return out;
    }
    static void ExpectNear(const std::vector<float>& seen, const std::vector<float>& expected,
                           const char* what) {
        // A size mismatch returns from this helper before the loop can index past the end of
        // expected; the calling test carries on.
        ASSERT_EQ(seen.size(), expected.size()) << what;
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], expected[i], 1e-5f) << what << " sample " << i;
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnOneTimeline) {
    float a = 0.f, b = 0.f, c = 0.f;
    Sequence::Create()
        .Append(Linear(&a, 1.f, 1.f))                          // a: 0..1
        .AppendInterval(0.5f)                                  // gap 1..1.5
        .Append(Linear(&b, 1.f, 1.f))                          // b: 1.5..2.5
        .Join(Linear(&c, 2.f, 0.5f))                           // c: 1.5..2
        .Insert(0.5f, Linear(&c, 4.f, 0.5f).SetDelay(0.25f));  // c: 0.75..1.25, read first
    // Trace of c: the inserted tween starts at 0.5 + 0.25 = 0.75 s and goes from 0 to 4, so it
    // shows 2 at 1 s. The joined one goes from 4 to 2 over 1.5..2 s, so it shows 3 at 1.75 s.
    std::vector<float> as, bs, cs;
    // Eleven steps reach 2.75 s, one sample beyond the end at 2.5 s, to show that the final values
    // hold.
    for (int i = 0; i < 11; ++i) {
        world->Step(0.25f);
        as.push_back(a);
        bs.push_back(b);
        cs.push_back(c);
    }
    ExpectNear(as, {0.25f, 0.5f, 0.75f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f}, "a");
    ExpectNear(bs, {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.25f, 0.5f, 0.75f, 1.f, 1.f}, "b");
    // The joined tween reads its start when the timeline reaches it: 4, after the inserted one.
    ExpectNear(cs, {0.f, 0.f, 0.f, 2.f, 4.f, 4.f, 3.f, 2.f, 2.f, 2.f, 2.f}, "c");
    EXPECT_EQ(world->tweens().activeCount(), 0u);
}

TEST_F(SequenceTest, CallbacksRunOnceWhenPlaybackPassesThem) {
    float v = 0.f;
    std::vector<std::string> log;
    int completes = 0;
    Sequence::Create()
        .AppendCallback([&] { log.push_back("start " + std::to_string(v)); })
        .Append(Linear(&v, 1.f, 0.5f))
        .AppendCallback([&] { log.push_back("after move " + std::to_string(v)); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("end"); })
        .OnComplete([&] { ++completes; });
    // The callback at position 0 logs v as 0 although this frame moves v to 0.5: items at an
    // earlier position run before the tween that follows them.
    world->Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0.000000"}));
    // Playback lands exactly on 0.5 s. The tween is brought to its end before the callback there
    // runs, so the log shows 1 and not 0.5.
    world->Step(0.25f);
    EXPECT_EQ(log.back(), "after move 1.000000");
    world->Step(2.f);  // one long frame crosses the rest
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(completes, 1);
}

// The pulsing button: up and back, repeated.
TEST_F(SequenceTest, LoopsRestartAndYoyoTheWholeTimeline) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> samples;
    };
    // Up and back mirror each other, so Restart and Yoyo give the same curve here. The ninth
    // sample, at 2.25 s, tells a finished sequence resting at 1 from one already climbing again at
    // 1.1.
    const Case cases[] = {
        {2, LoopType::Restart, {1.1f, 1.2f, 1.1f, 1.f, 1.1f, 1.2f, 1.1f, 1.f, 1.f}},
        {-1, LoopType::Restart, {1.1f, 1.2f, 1.1f, 1.f, 1.1f, 1.2f, 1.1f, 1.f, 1.1f}},
        {3, LoopType::Yoyo, {1.1f, 1.2f, 1.1f, 1.f, 1.1f, 1.2f, 1.1f, 1.f, 1.1f}},
    };
    for (const Case& c : cases) {
        float scale = 1.f;
        int completes = 0;
        const Sequence s = Sequence::Create()
                               .Append(Linear(&scale, 1.2f, 0.5f))
                               .Append(Linear(&scale, 1.f, 0.5f))
                               .SetLoops(c.loops, c.type)
                               .OnComplete([&] { ++completes; });
        ExpectNear(Sample(&scale, int(c.samples.size()), 0.25f), c.samples, "pulse");
        EXPECT_EQ(s.IsActive(), c.loops != 2) << c.loops;
        EXPECT_EQ(completes, c.loops == 2 ? 1 : 0) << c.loops;
        // The looping rows are still active and hold references to scale and completes, which go
        // out of scope here while later passes step the same world.
        s.Kill();
    }
    // A yoyo loop plays the timeline backwards, so the later tween unwinds first.
    float a = 0.f, b = 0.f;
    Sequence::Create()
        .Append(Linear(&a, 1.f, 0.5f))
        .Append(Linear(&b, 1.f, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    std::vector<float> as, bs;
    for (int i = 0; i < 8; ++i) {
        world->Step(0.25f);
        as.push_back(a);
        bs.push_back(b);
    }
    // The forward pass fills a over 0..0.5 s and b over 0.5..1 s. Going back, b falls over 1..1.5
    // s while a holds 1, and a falls over 1.5..2 s.
    ExpectNear(as, {0.5f, 1.f, 1.f, 1.f, 1.f, 1.f, 0.5f, 0.f}, "yoyo a");
    ExpectNear(bs, {0.f, 0.f, 0.5f, 1.f, 0.5f, 0.f, 0.f, 0.f}, "yoyo b");
}

// Long frames that cross from one tween to the next on the same value, forwards and in a yoyo's
// backward pass: the tween nearer the new position must be applied last.
TEST_F(SequenceTest, FramesCrossingTweensOfOneValueLandOnTheRightOne) {
    float scale = 1.f;
    Sequence::Create()
        .Append(Linear(&scale, 1.2f, 0.5f))
        .Append(Linear(&scale, 1.f, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    // The second frame ends the first tween at 1.2 and puts the second halfway, at 1.1. The last
    // frame rewinds the second tween to its start, 1.2, and then sets the first halfway. With
    // either pair applied in the other order, scale would be left at 1.2.
    const float steps[] = {0.25f, 0.5f, 0.5f, 0.5f};
    const float expected[] = {1.1f, 1.1f, 1.1f, 1.1f};  // positions .25, .75, then back .75, .25
    for (int i = 0; i < 4; ++i) {
        world->Step(steps[i]);
        EXPECT_NEAR(scale, expected[i], 1e-5f) << "frame " << i;
    }
}

TEST_F(SequenceTest, DelayAndEaseApplyToTheWholeSequence) {
    float v = 0.f;
    // The inner tween is linear, so the curve comes from the sequence: after the delay, OutQuad at
    // half time is 0.75, and 0.75 of 4 is 3.
    Sequence::Create().Append(Linear(&v, 4.f, 1.f)).SetDelay(0.5f).SetEase(Ease::OutQuad);
    world->Step(0.5f);
    EXPECT_EQ(v, 0.f);
    world->Step(0.5f);
    EXPECT_NEAR(v, 3.f, 1e-5f);
}

TEST_F(SequenceTest, KillByTargetReachesSequencesWithAndWithoutCompleting) {
    for (const bool complete : {false, true}) {
        Transform* t = GameObject::Create("t")->transform();
        float other = 0.f;
        int completes = 0, callbacks = 0;
        Sequence::Create()
            .Append(Tween::Scale(t, 2.f, 1.f).SetEase(Ease::Linear))
            .Join(Linear(&other, 1.f, 1.f))
            .AppendCallback([&] { ++callbacks; })
            .OnComplete([&] { ++completes; });
        world->Step(0.5f);
        // The target belongs to a nested tween, yet the kill takes the whole sequence and counts
        // it once. Completing jumps both tweens to their ends and runs the callback and
        // OnComplete; a plain kill leaves them halfway, at 1.5 and 0.5.
        EXPECT_EQ(Tween::Kill(t, complete), 1);
        // Another step after the kill shows that nothing is still being driven.
        world->Step(0.25f);
        EXPECT_FLOAT_EQ(t->localScale().x, complete ? 2.f : 1.5f);
        EXPECT_FLOAT_EQ(other, complete ? 1.f : 0.5f);
        EXPECT_EQ(callbacks, complete ? 1 : 0);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(world->tweens().activeCount(), 0u);
        DestroyImmediate(t->gameObject());
    }
}

TEST_F(SequenceTest, DeadTargetStopsTheWholeSequenceQuietly) {
    Transform* t = GameObject::Create("t")->transform();
    float later = 0.f;
    int callbacks = 0, completes = 0;
    const Sequence s = Sequence::Create()
                           .Append(Tween::Move(t, {1.f, 0.f, 0.f}, 0.5f))
                           .Append(Linear(&later, 1.f, 0.5f))
                           .AppendCallback([&] { ++callbacks; })
                           .OnComplete([&] { ++completes; });
    world->Step(0.25f);
    DestroyImmediate(t->gameObject());
    // These 1.5 s are more than the 0.75 s the timeline had left, so later would have reached 1 if
    // only the dead tween had been dropped.
    const std::vector<float> seen = Sample(&later, 6, 0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(seen.back(), 0.f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    float v = 0.f;
    int after = 0;
    // The handle is a named variable because the callback captures it by reference and kills the
    // sequence while it is being played.
    Sequence s = Sequence::Create();
    s.Append(Linear(&v, 1.f, 0.5f))
        .AppendCallback([&] { s.Kill(); })
        .AppendCallback([&] { ++after; })
        .Append(Linear(&v, 5.f, 0.5f));
    // Both callbacks sit at 0.5 s. The kill in the first must also hold back the second, although
    // the same frame reaches it, and the last tween never starts, so v stays at 1.
    Sample(&v, 4, 0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(v, 1.f);
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    float v = 0.f;
    const Tween inner = Linear(&v, 1.f, 1.f);
    const Sequence s = Sequence::Create().Append(inner);
    inner.Kill();  // ignored: the sequence drives it
    world->Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(inner.IsActive());
    // The nested tween still reports itself active but is not counted apart from its sequence.
    EXPECT_EQ(world->tweens().activeCount(), 1u);
    // Once playing, the timeline is fixed.
    float late = 0.f;
    const Tween extra = Linear(&late, 1.f, 0.5f);
    // The copied handle stands for the same sequence, which has already played, so the append is
    // refused and extra stays an independent tween.
    Sequence(s).Append(extra);
    world->Step(0.25f);
    EXPECT_FLOAT_EQ(late, 0.5f);  // it ran on its own
    // Ending the sequence ends its nested tweens too, unlike the kill on inner itself, which had
    // no effect.
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
}

}  // namespace
}  // namespace hm
