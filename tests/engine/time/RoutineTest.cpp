/*
 * Checks coroutines that a runner resumes frame by frame on behalf of an owning component.
 * Starting a routine runs it at once up to its first wait, and each Step then resumes those whose
 * wait is over. Tests watch progress through counters and logs passed in as pointers, and use
 * FrameSentinel to see when a coroutine frame is destroyed. A routine ends by finishing, by being
 * stopped, by throwing, or when its owner is disabled, deactivated or destroyed.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Time.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

using Log = std::vector<std::string>;

// Counts destroyed coroutine frames: one lives in each routine below that takes it.
struct FrameSentinel {
    // Points at a counter in the test, which has to outlive the coroutine frame.
    int* destroyed;
    ~FrameSentinel() { ++*destroyed; }
};

class Host : public Component {};

Routine WaitThen(float seconds, bool unscaled, bool* done) {
    if (unscaled)
        co_await WaitSecondsUnscaled(seconds);
    else
        co_await WaitSeconds(seconds);
    *done = true;
}

// Never ends by itself. The first count comes when the routine starts, so after n steps the total
// is n + 1.
Routine CountFrames(int* frames, int* destroyed) {
    FrameSentinel s{destroyed};
    for (;;) {
        ++*frames;
        co_await NextFrame();
    }
}

class RoutineTest : public test::WorldTest {
protected:
    Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
    RoutineRunner& runner() { return world->routines(); }
};

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileUnscaledOnesRun) {
    Host* h = MakeHost();
    bool scaled = false, unscaled = false;
    h->StartCoroutine(WaitThen(1.f, false, &scaled));
    h->StartCoroutine(WaitThen(1.f, true, &unscaled));
    // Both waits are already under way when time stops, so this also covers a change of scale in
    // the middle of a wait.
    Time::SetTimeScale(0.f);
    RunFor(2.f);
    EXPECT_TRUE(unscaled);
    EXPECT_FALSE(scaled);
    Time::SetTimeScale(1.f);
    RunFor(0.9f);
    EXPECT_FALSE(scaled);
    // The two runs add up to 1.1 scaled seconds, just past the wait of 1; the frozen 2 seconds
    // must not count.
    RunFor(0.2f);
    EXPECT_TRUE(scaled);
}

Routine StampAfter(float seconds, int64_t* startFrame, int64_t* endFrame, float* waited) {
    *startFrame = Time::frameCount();
    const float t0 = Time::time();
    co_await WaitSeconds(seconds);
    *endFrame = Time::frameCount();
    *waited = Time::time() - t0;
}

TEST_F(RoutineTest, WaitSecondsLastsExactlyItsLengthInFrames) {
    struct Case {
        float dt;
        float seconds;
        int64_t frames;
    };
    for (const Case c :
         {Case{1.f / 60.f, 1.f, 60}, Case{0.25f, 1.f, 4}, Case{1.f / 50.f, 2.f, 100}, Case{0.1f, 0.f, 1}}) {
        // Each case needs its own frame count and clock. The old world is destroyed before the
        // next one is made, so that two never exist together.
        world.reset();
        world = std::make_unique<World>();
        Host* h = MakeHost();
        int64_t start = -1, end = -1;
        float waited = 0.f;
        world->Step(c.dt);
        h->StartCoroutine(StampAfter(c.seconds, &start, &end, &waited));
        // The limit of five extra frames turns a wait that never ends into a failed check instead
        // of a hang.
        for (int i = 0; i < c.frames + 5 && end < 0; ++i) world->Step(c.dt);
        EXPECT_EQ(end - start, c.frames) << "dt " << c.dt << " wait " << c.seconds;
        // A wait of zero still takes one frame, so at a step of 0.1 the time waited is 0.1 and not
        // 0.
        EXPECT_NEAR(waited, std::max(c.seconds, c.dt), 1e-4f);
    }
}

Routine Inner(Log* log, int* destroyed) {
    FrameSentinel s{destroyed};
    log->push_back("inner start");
    co_await NextFrame();
    log->push_back("inner end");
}

Routine Outer(Log* log, int* destroyed) {
    FrameSentinel s{destroyed};
    log->push_back("outer start");
    co_await Inner(log, destroyed);
    log->push_back("outer after inner");
    co_await NextFrame();
    log->push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndThenResumesTheCaller) {
    Host* h = MakeHost();
    Log log;
    int destroyed = 0;
    const RoutineHandle r = h->StartCoroutine(Outer(&log, &destroyed));
    // Starting the outer routine also runs the inner one to its first wait, before any Step.
    EXPECT_EQ(log, (Log{"outer start", "inner start"}));
    Step();
    // The caller resumes in the same frame in which the inner routine ends; the return costs no
    // extra frame.
    EXPECT_EQ(log, (Log{"outer start", "inner start", "inner end", "outer after inner"}));
    EXPECT_EQ(destroyed, 1);  // the inner frame is gone as soon as it finished
    EXPECT_TRUE(r.IsRunning());
    Step();
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RoutineTest, StoppingTheCallerDestroysTheNestedFrames) {
    Host* h = MakeHost();
    Log log;
    int destroyed = 0;
    const RoutineHandle r = h->StartCoroutine(Outer(&log, &destroyed));
    h->StopCoroutine(r);
    // Both frames go at once, inner and outer, and neither logs its remaining lines.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(r.IsRunning());
    Step(3);
    EXPECT_EQ(log, (Log{"outer start", "inner start"}));
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatedOwnerEndsItsRoutineForGood) {
    Host* h = MakeHost();
    int frames = 0, destroyed = 0;
    const RoutineHandle r = h->StartCoroutine(CountFrames(&frames, &destroyed));
    Step(3);
    EXPECT_EQ(frames, 4);
    h->gameObject()->SetActive(false);
    // No Step is needed: the routine ends within the SetActive call, and activating the object
    // again does not bring it back.
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(destroyed, 1);
    h->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutine) {
    Host* h = MakeHost();
    int frames = 0, destroyed = 0;
    const RoutineHandle r = h->StartCoroutine(CountFrames(&frames, &destroyed));
    Destroy(h->gameObject());
    Step();  // destruction happens at the end of this frame
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(r.IsRunning());
    const int seen = frames;
    Step(2);
    EXPECT_EQ(frames, seen);
}

TEST_F(RoutineTest, InactiveOwnerStartsNothing) {
    Host* h = MakeHost();
    h->SetEnabled(false);
    int frames = 0, destroyed = 0;
    // Calling CountFrames only creates the coroutine. Its body does not begin until the runner
    // takes it on, which the runner refuses to do for a disabled owner.
    const RoutineHandle r = runner().Start(h, CountFrames(&frames, &destroyed));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(frames, 0);  // not even its first step ran
    EXPECT_EQ(runner().runningCount(), 0u);
}

class AwakeStarter : public Component {
public:
    // Awake runs while the component is still being added, so the routine has counted once by the
    // time AddComponent returns.
    void Awake() override { World::Current().routines().Start(this, CountFrames(&frames, &destroyed)); }
    int frames = 0, destroyed = 0;
};

TEST_F(RoutineTest, RoutineStartedInAwakeOutlivesItsFirstStep) {
    auto* a = GameObject::Create("a")->AddComponent<AwakeStarter>();
    EXPECT_EQ(a->frames, 1);
    Step(3);
    EXPECT_EQ(a->frames, 4);
    a->SetEnabled(false);
    EXPECT_EQ(a->destroyed, 1);
}

// A routine that stops things from inside: itself, a sibling, or its own owner.
class Stopper : public Component {
public:
    enum class Mode { Self, Sibling, DisableOwner, StopAll };
    Mode mode = Mode::Self;
    Log log;
    // Main reads these after its first wait, so the test can store them once StartCoroutine has
    // returned, as long as that is before the first Step.
    RoutineHandle self, sibling;
    int destroyed = 0;

    // A routine that stops itself is still executing, so it carries on to its next wait and logs
    // "main after stop". Only then does it end, without reaching "main resumed".
    Routine Main() {
        FrameSentinel s{&destroyed};
        co_await NextFrame();
        log.push_back("main before stop");
        switch (mode) {
            case Mode::Self:
                StopCoroutine(self);
                break;
            case Mode::Sibling:
                StopCoroutine(sibling);
                break;
            case Mode::DisableOwner:
                SetEnabled(false);
                break;
            case Mode::StopAll:
                StopAllCoroutines();
                break;
        }
        log.push_back("main after stop");
        co_await NextFrame();
        log.push_back("main resumed");
    }
    Routine Other() {
        FrameSentinel s{&destroyed};
        for (;;) {
            co_await NextFrame();
            log.push_back("other");
        }
    }
};

TEST_F(RoutineTest, RoutineCanStopItselfItsSiblingAndItsOwnerFromInside) {
    struct Case {
        Stopper::Mode mode;
        Log log;
        bool mainRunning, otherRunning;
        int destroyed;
    };
    // Main is started first and so resumes first in each frame, which is why a stopped sibling
    // never logs. With Self, the sibling logs in all three steps and only one frame is destroyed.
    // With Sibling, Main finishes normally in the second step, which makes the second destroyed
    // frame.
    const Case cases[] = {
        {Stopper::Mode::Self,
         {"main before stop", "main after stop", "other", "other", "other"},
         false,
         true,
         1},
        {Stopper::Mode::Sibling, {"main before stop", "main after stop", "main resumed"}, false, false, 2},
        {Stopper::Mode::DisableOwner, {"main before stop", "main after stop"}, false, false, 2},
        {Stopper::Mode::StopAll, {"main before stop", "main after stop"}, false, false, 2},
    };
    for (const Case& c : cases) {
        world.reset();
        world = std::make_unique<World>();
        auto* s = GameObject::Create("s")->AddComponent<Stopper>();
        s->mode = c.mode;
        s->self = s->StartCoroutine(s->Main());
        s->sibling = s->StartCoroutine(s->Other());
        Step(3);
        EXPECT_EQ(s->log, c.log) << int(c.mode);
        EXPECT_EQ(s->self.IsRunning(), c.mainRunning) << int(c.mode);
        EXPECT_EQ(s->sibling.IsRunning(), c.otherRunning) << int(c.mode);
        EXPECT_EQ(s->destroyed, c.destroyed) << int(c.mode);
    }
}

Routine WaitFor(RoutineHandle other, Log* log) {
    co_await other;
    log->push_back("other finished at " + std::to_string(Time::frameCount()));
}

Routine Frames(int n, Log* log) {
    for (int i = 0; i < n; ++i) co_await NextFrame();
    log->push_back("frames done at " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutineToEnd) {
    Host* a = MakeHost("a");
    Host* b = MakeHost("b");
    Log log;
    // The two routines have different owners, so waiting on a handle works across components.
    const RoutineHandle frames = a->StartCoroutine(Frames(3, &log));
    b->StartCoroutine(WaitFor(frames, &log));
    Step(4);
    EXPECT_EQ(log, (Log{"frames done at 3", "other finished at 3"}));
    // Awaiting a routine that is not running goes on at once.
    b->StartCoroutine(WaitFor(frames, &log));
    // No Step has run since the routine was started, so the line was logged during StartCoroutine,
    // still in frame 4.
    EXPECT_EQ(log.back(), "other finished at 4");
}

Routine Until(const bool* flag, int* checks, bool* done) {
    // The pointers are captured by value, and what they point to is read again at each check, so
    // the test can change the flag during the wait.
    co_await WaitUntil([=] {
        ++*checks;
        return *flag;
    });
    *done = true;
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameFromTheNextFrame) {
    Host* h = MakeHost();
    bool flag = true, done = false;
    int checks = 0;
    h->StartCoroutine(Until(&flag, &checks, &done));
    EXPECT_EQ(checks, 0);  // even a true condition yields one frame
    Step();
    EXPECT_TRUE(done);
    flag = false;
    done = false;
    checks = 0;
    h->StartCoroutine(Until(&flag, &checks, &done));
    Step(5);
    // Five steps give exactly five checks, none of them made when the routine started.
    EXPECT_EQ(checks, 5);
    EXPECT_FALSE(done);
    flag = true;
    Step();
    EXPECT_TRUE(done);
}

Routine Thrower() {
    // Waiting first makes the exception appear when a frame resumes the routine, not inside
    // StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("broken step");
}

Routine Catcher(Log* log) {
    try {
        co_await Thrower();
    } catch (const std::runtime_error& e) {
        log->push_back(e.what());
    }
    co_await NextFrame();
    log->push_back("went on");
}

TEST_F(RoutineTest, ExceptionsReachTheAwaitingRoutineOrTheFrame) {
    Host* h = MakeHost();
    Log log;
    h->StartCoroutine(Catcher(&log));
    // In the first step the exception is caught and the routine goes on to its next wait; the
    // second step lets it finish.
    Step(2);
    EXPECT_EQ(log, (Log{"broken step", "went on"}));

    h->StartCoroutine(Thrower());
    // No routine awaits this one, so the exception leaves through Step. The runner must have
    // dropped the routine all the same.
    EXPECT_THROW(Step(), std::runtime_error);
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineTest, OwnerlessRoutinesRunUntilStopped) {
    int frames = 0, destroyed = 0;
    const RoutineHandle r = runner().Start(nullptr, CountFrames(&frames, &destroyed));
    Step(5);
    // One count at the start and one for each of the five steps.
    EXPECT_EQ(frames, 6);
    runner().Stop(r);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_FALSE(RoutineHandle().IsRunning());
}

TEST_F(RoutineTest, HandlesFromAnEarlierWorldNameNothing) {
    int frames = 0, destroyed = 0;
    const RoutineHandle old = runner().Start(nullptr, CountFrames(&frames, &destroyed));
    // Destroying the world also destroys the routines still waiting in it.
    world.reset();
    EXPECT_EQ(destroyed, 1);
    world.reset();
    world = std::make_unique<World>();
    const RoutineHandle fresh = runner().Start(nullptr, CountFrames(&frames, &destroyed));
    EXPECT_FALSE(old.IsRunning());
    // Stopping with the old handle must do nothing, even though the new runner has just started a
    // routine of its own that could be mistaken for the old one.
    runner().Stop(old);
    EXPECT_TRUE(fresh.IsRunning());
    runner().Stop(fresh);
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace hm
