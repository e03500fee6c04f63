/*
 * Steps a small world by hand and checks when delayed calls and timers run, stop or refuse to run.
 * Work is queued either by name through a host component's Invoke calls or through Timer, which
 * returns a handle; nothing fires until the world is stepped. The callbacks count into locals or
 * record frame numbers in the fixture, and the tests compare those with worked-out times. Owners
 * are then disabled, destroyed or left null, time is frozen, and callbacks cancel their own work.
 */
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/time/Timer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class Host : public Component {};

class SchedulerTest : public test::WorldTest {
protected:
    // A new object for each call, so destroying one host's object leaves the other hosts in the
    // same test alone.
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
    // Frames (of dt) at which fn's calls happened, over the given number of frames.
    std::vector<int> callFrames;
    // The closure holds the fixture pointer and appends to callFrames, so several calls within one
    // frame record that frame's number several times.
    std::function<void()> Recorder() {
        return [this] { callFrames.push_back(int(Time::frameCount())); };
    }
};

TEST_F(SchedulerTest, InvokeFiresOnceAfterItsDelay) {
    Host* h = MakeHost();
    h->Invoke("Off", 1.f, Recorder());
    EXPECT_TRUE(h->IsInvoking("Off"));
    EXPECT_FALSE(h->IsInvoking("On"));
    // Eight steps make 2 s. The 1 s delay is used up on the fourth, and the other four show that
    // the call does not repeat.
    for (int i = 0; i < 8; ++i) world->Step(0.25f);
    EXPECT_EQ(callFrames, (std::vector<int>{4}));
    EXPECT_FALSE(h->IsInvoking("Off"));
}

TEST_F(SchedulerTest, InvokeRepeatingKeepsItsRateAndCatchesUpOnALongFrame) {
    Host* h = MakeHost();
    // The first delay and the period are separate: calls fall due at 0.5, 0.75 and 1.0 s, which
    // are frames 2, 3 and 4.
    h->InvokeRepeating("Tick", 0.5f, 0.25f, Recorder());
    for (int i = 0; i < 4; ++i) world->Step(0.25f);
    EXPECT_EQ(callFrames, (std::vector<int>{2, 3, 4}));
    // Time goes from 1 s to 2 s in one frame, so the calls due at 1.25, 1.5, 1.75 and 2.0 s run
    // together and the count goes from 3 to 7.
    world->Step(1.f);  // covers four periods
    EXPECT_EQ(callFrames.size(), 7u);
    EXPECT_TRUE(h->IsInvoking("Tick"));
}

TEST_F(SchedulerTest, CancelInvokeByNameOrAll) {
    Host* h = MakeHost();
    int a = 0, b = 0, c = 0;
    h->Invoke("A", 0.5f, [&] { ++a; });
    h->Invoke("B", 0.5f, [&] { ++b; });
    h->InvokeRepeating("C", 0.1f, 0.1f, [&] { ++c; });
    h->CancelInvoke("A");
    EXPECT_FALSE(h->IsInvoking("A"));
    EXPECT_TRUE(h->IsInvoking("B"));
    EXPECT_TRUE(h->IsInvoking(""));
    RunFor(1.f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // About ten calls fit into the second; the loose bound keeps the test independent of rounding
    // in the repeated 0.1 s additions.
    EXPECT_GT(c, 5);
    // B has fired by now, so C is the call that is still pending, and the count taken next must
    // stay where it is.
    h->CancelInvoke();
    const int seen = c;
    RunFor(1.f);
    EXPECT_EQ(c, seen);
    EXPECT_FALSE(h->IsInvoking(""));
}

TEST_F(SchedulerTest, InvokeOutlivesDisableButNeverFiresForADestroyedOwner) {
    Host* disabled = MakeHost();
    Host* destroyed = MakeHost();
    int onDisabled = 0, onDestroyed = 0;
    disabled->Invoke("X", 0.5f, [&] { ++onDisabled; });
    destroyed->Invoke("X", 0.5f, [&] { ++onDestroyed; });
    disabled->SetEnabled(false);
    // The object is destroyed well before the 0.5 s delay ends, so the scheduler has to notice the
    // dead owner when the call falls due.
    Destroy(destroyed->gameObject());
    RunFor(1.f);
    EXPECT_EQ(onDisabled, 1);
    EXPECT_EQ(onDestroyed, 0);
    // A null owner is treated like a destroyed one: the callback is dropped even with no delay.
    // Timer differs here, since it accepts a null owner and runs.
    world->scheduler().Invoke(nullptr, "X", 0.f, -1.f, [&] { ++onDestroyed; });
    RunFor(0.5f);
    EXPECT_EQ(onDestroyed, 0);
}

TEST_F(SchedulerTest, DelayedCallsCanCancelThemselvesAndAddMore) {
    Host* h = MakeHost();
    int repeats = 0, added = 0;
    // The third call removes the entry it is running from and queues another, so the scheduler's
    // pending calls change while it is in the middle of a callback.
    h->InvokeRepeating("R", 0.1f, 0.1f, [&] {
        if (++repeats == 3) {
            h->CancelInvoke("R");
            h->Invoke("Later", 0.1f, [&] { ++added; });
        }
    });
    RunFor(2.f);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(added, 1);
}

TEST_F(SchedulerTest, ScaledTimersFreezeAtTimeScaleZeroUnscaledOnesRun) {
    Host* h = MakeHost();
    int scaled = 0, unscaled = 0, invoked = 0;
    Timer::Interval(1.f, h, [&] { ++scaled; });
    Timer::Interval(1.f, h, [&] { ++unscaled; }, {.unscaled = true});
    h->Invoke("I", 0.5f, [&] { ++invoked; });
    // Frozen before the first step, so the scaled timer and the Invoke gain no time during the 3
    // s, while the unscaled timer ticks three times.
    Time::SetTimeScale(0.f);
    RunFor(3.f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(unscaled, 3);
    Time::SetTimeScale(1.f);
    RunFor(1.f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(unscaled, 4);
}

TEST_F(SchedulerTest, IntervalTicksEveryPeriodFromOnePeriodAfterTheStart) {
    Host* h = MakeHost();
    // One step beforehand makes the start frame nonzero, which shows that the period counts from
    // the timer's creation and not from the world's start.
    world->Step(1.f / 60.f);
    const int start = int(Time::frameCount());
    const TimerHandle t = Timer::Interval(1.f, h, Recorder());
    RunFor(3.f);
    // RunFor advances 60 frames per second here. The first tick comes a whole period after the
    // start, and three periods pass without drifting by a frame.
    EXPECT_EQ(callFrames, (std::vector<int>{start + 60, start + 120, start + 180}));
    EXPECT_TRUE(t.IsActive());
}

// The farm's countdown: ticks each second, disposes itself on the last one.
TEST_F(SchedulerTest, CountdownDisposesItselfFromItsOwnTick) {
    Host* h = MakeHost();
    float time = 2.f;
    int ticks = 0, completes = 0;
    TimerHandle handle;
    // The lambda captures handle by reference and is first called during a later step, when the
    // assignment has already happened. Time goes 2, 1, 0, so the second tick disposes the timer
    // from inside its own callback.
    handle = Timer::Interval(1.f, h, [&] {
        time -= 1.f;
        ++ticks;
        if (time <= 0.f) {
            time = 0.f;
            handle.Dispose();
            ++completes;
        }
    });
    RunFor(1.f);
    EXPECT_EQ(ticks, 1);
    RunFor(3.f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(SchedulerTest, BindingsEndTimersWithTheirOwner) {
    // Each row pairs a binding and a kind of owner with one action on that owner. EnabledState
    // timers end when the owner is switched off, while Lifetime timers end only with its
    // destruction.
    struct Case {
        const char* name;
        TimerBinding binding;
        bool objectOwner;
        int action;  // 0: disable component, 1: deactivate object, 2: destroy object
        bool survives;
    };
    const Case cases[] = {
        {"enabled-state component, disabled", TimerBinding::EnabledState, false, 0, false},
        {"enabled-state component, object deactivated", TimerBinding::EnabledState, false, 1, false},
        {"enabled-state object, deactivated", TimerBinding::EnabledState, true, 1, false},
        {"lifetime component, disabled", TimerBinding::Lifetime, false, 0, true},
        {"lifetime object, deactivated", TimerBinding::Lifetime, true, 1, true},
        {"lifetime component, destroyed", TimerBinding::Lifetime, false, 2, false},
        {"lifetime object, destroyed", TimerBinding::Lifetime, true, 2, false},
    };
    for (const Case& c : cases) {
        // The old world goes before the new one is built; assigning directly would have both alive
        // for a moment. It also drops a surviving timer whose callback refers to the previous
        // pass's ticks.
        world.reset();
        world = std::make_unique<World>();
        Host* h = MakeHost();
        Object* owner = c.objectOwner ? static_cast<Object*>(h->gameObject()) : h;
        int ticks = 0;
        const TimerHandle t = Timer::Interval(0.5f, owner, [&] { ++ticks; }, {.binding = c.binding});
        RunFor(1.f);
        EXPECT_EQ(ticks, 2) << c.name;
        if (c.action == 0) h->SetEnabled(false);
        if (c.action == 1) h->gameObject()->SetActive(false);
        // After this row's action h dangles once the object is gone, so the code that switches
        // owners back on handles actions 0 and 1 alone.
        if (c.action == 2) Destroy(h->gameObject());
        RunFor(1.f);
        // Coming back does not revive an ended timer.
        if (c.action == 0) h->SetEnabled(true);
        if (c.action == 1) h->gameObject()->SetActive(true);
        RunFor(1.f);
        // A surviving timer ticks every 0.5 s over all 3 s, giving 6. An ended one stays at the 2
        // ticks from the first second.
        EXPECT_EQ(ticks, c.survives ? 6 : 2) << c.name;
        EXPECT_EQ(t.IsActive(), c.survives) << c.name;
    }
}

TEST_F(SchedulerTest, OnceFiresOnceAndDisposeStopsATimerBeforeItFires) {
    Host* h = MakeHost();
    int once = 0, disposed = 0;
    const TimerHandle a = Timer::Once(0.5f, h, [&] { ++once; });
    TimerHandle b = Timer::Once(0.5f, h, [&] { ++disposed; });
    EXPECT_TRUE(b.IsActive());
    b.Dispose();
    EXPECT_FALSE(b.IsActive());
    RunFor(2.f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(disposed, 0);
    EXPECT_FALSE(a.IsActive());
    // Neither the fired timer nor the disposed one leaves an entry behind in the scheduler.
    EXPECT_EQ(world->scheduler().pendingCount(), 0u);
    TimerHandle empty;
    empty.Dispose();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(SchedulerTest, TimerHandleFromAnEarlierWorldLeavesNewTimersAlone) {
    TimerHandle old = Timer::Interval(1.f, nullptr, [] {});
    world.reset();
    // There is no world at this point, so the handle has to answer without one.
    EXPECT_FALSE(old.IsActive());
    world = std::make_unique<World>();
    int ticks = 0;
    const TimerHandle fresh = Timer::Interval(1.f, nullptr, [&] { ++ticks; });
    // Both timers are the first this test creates in their world, so a handle that knew its timer
    // only by position would stop the new one here.
    old.Dispose();
    RunFor(1.f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, RepeatingCallsAndTimersDoNotAllocatePerFrame) {
    int calls = 0;
    for (int i = 0; i < 100; ++i) {
        Host* h = MakeHost();
        h->InvokeRepeating("R", 0.f, 0.05f, [&calls] { ++calls; });
        Timer::Interval(0.1f, h, [&calls] { ++calls; });
        Timer::Interval(0.2f, h->gameObject(), [&calls] { ++calls; },
                        {.unscaled = true, .binding = TimerBinding::EnabledState});
    }
    // Ten frames of warm-up let first-use allocations happen before counting begins.
    Step(10);
    test::AllocationScope scope;
    Step(120);
    EXPECT_EQ(scope.count(), 0u);
    // Shows that the zero count comes from real work: 130 frames are about 2.17 s, or roughly 43 +
    // 21 + 10 calls per host, above the 60 required.
    EXPECT_GT(calls, 100 * 60);
}

}  // namespace
}  // namespace hm
