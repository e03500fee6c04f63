/*
 * Checks when component hooks run as objects are created, switched on and off, and destroyed.
 * Recorder writes each hook into one shared log, and the tests step the world and compare what was
 * added since the last Take(). Further components look at siblings, spawn objects in Update or run
 * routines, to probe cases the log alone does not show. Later fixtures cover routines started in
 * Awake, replacing the world, and timers bound to the enabled state.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/time/Routine.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Lives outside the fixture, so hooks called while a world is being torn down still have somewhere
// to write. SetUp clears it, which keeps one test's leftovers out of the next.
std::vector<std::string> gLog;

// Records every lifecycle call as "<object>.<hook>".
class Recorder : public Component {
public:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

    int updates = 0;

private:
    void Log(const char* hook) {
        if (std::string(hook) == "Update") ++updates;
        gLog.push_back(name() + "." + hook);
    }
};

// Remembers whether a Recorder was already on the object when its own Awake ran. It only proves
// something when added before the Recorder.
class Sibling : public Component {
public:
    void Awake() override { sawRecorder = GetComponent<Recorder>() != nullptr; }
    bool sawRecorder = false;
};

class LifecycleTest : public test::WorldTest {
protected:
    void SetUp() override { gLog.clear(); }
    // Empties the log as it reads it, so each expectation covers just the calls since the previous
    // Take().
    std::vector<std::string> Take() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
    static size_t Count(const std::vector<std::string>& log, const std::string& entry) {
        return size_t(std::count(log.begin(), log.end(), entry));
    }
};

TEST_F(LifecycleTest, AwakeEnableStartBeforeFirstUpdateAndStartOnce) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // On an active object both hooks run inside AddComponent, before any frame; Start waits for
    // the step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    auto first = Take();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "a.Start");
    EXPECT_EQ(Count(first, "a.Update"), 1u);
    Step(3);
    EXPECT_EQ(Count(Take(), "a.Start"), 0u);
}

TEST_F(LifecycleTest, FrameOrderUpdateBeforeLateUpdate) {
    GameObject::Create("a")->AddComponent<Recorder>();
    Step();
    Take();
    Step();
    auto log = Take();
    auto update = std::find(log.begin(), log.end(), "a.Update");
    auto late = std::find(log.begin(), log.end(), "a.LateUpdate");
    ASSERT_NE(update, log.end());
    ASSERT_NE(late, log.end());
    EXPECT_LT(update, late);
}

TEST_F(LifecycleTest, FixedUpdateRunsFiftyTimesPerSecond) {
    GameObject::Create("a")->AddComponent<Recorder>();
    RunFor(1.f);
    // One step of slack allows for where the end of the second falls between two fixed steps.
    EXPECT_NEAR(double(Count(Take(), "a.FixedUpdate")), 50.0, 1.0);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingSkipsStart) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    Step();
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only its state in the hierarchy follows the parent. That
    // is how it comes back when the parent does.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(rec->isActiveAndEnabled());
    EXPECT_EQ(Take(), std::vector<std::string>{"c.OnDisable"});
    const int updates = rec->updates;
    Step(2);
    EXPECT_EQ(rec->updates, updates);
    parent->SetActive(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"c.OnEnable"});
    Step();
    auto log = Take();
    EXPECT_EQ(Count(log, "c.Start"), 0u);
    EXPECT_EQ(Count(log, "c.Update"), 1u);
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    // Adding a component to an inactive object calls no hook at all, not even Awake.
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

// Awake depends on the object being active, OnEnable on the component being enabled as well.
// Activating the object therefore gives Awake alone, and the later SetEnabled(true) gives the
// OnEnable without a second Awake.
TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnable) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* rec = go->AddComponent<Recorder>();
    rec->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"a.Awake"});
    rec->SetEnabled(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"a.OnEnable"});
}

TEST_F(LifecycleTest, BuildScopeAwakensAfterTheWholeTreeExists) {
    Template t("pair", [](const Template&, Transform* parent) {
        GameObject* go = GameObject::Create("root", parent);
        // Added ahead of the Recorder on purpose: if Awake ran inside AddComponent here, it would
        // find no Recorder and the check after Instantiate would fail.
        auto* s = go->AddComponent<Sibling>();
        go->AddComponent<Recorder>();
        GameObject::Create("kid", go->transform())->AddComponent<Recorder>();
        EXPECT_FALSE(s->sawRecorder);
        return go;
    });
    GameObject* go = t.Instantiate();
    EXPECT_TRUE(go->GetComponent<Sibling>()->sawRecorder);
    // All Awakes come before any OnEnable.
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.Awake", "kid.Awake", "root.OnEnable", "kid.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadNullAfterwards) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("b", go->transform());
    auto* rec = go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recRef(rec);
    Step();
    Take();
    Destroy(go);
    // Destroy only queues the object, so handles to it and its components stay valid until the
    // frame is stepped.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(recRef);
    Step();
    auto log = Take();
    EXPECT_FALSE(ref);
    // The child was never passed to Destroy; it goes with its parent.
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(Count(log, "a.OnDisable"), 1u);
    EXPECT_EQ(Count(log, "a.OnDestroy"), 1u);
    // The object still updated during the frame it was destroyed in.
    EXPECT_EQ(Count(log, "a.Update"), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsAndRefSlotReuseStaysNull) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // At 0.4 s the 0.5 s delay has not run out; the next 0.2 s take the total to 0.6 s.
    RunFor(0.4f);
    EXPECT_TRUE(ref);
    RunFor(0.2f);
    EXPECT_FALSE(ref);
    // A new object may reuse the slot; the stale handle must not see it.
    GameObject* other = GameObject::Create("b");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(other).Get(), other);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>();
    Ref<Recorder> ref(rec);
    Step();
    Take();
    Destroy(rec);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Count(Take(), "a.OnDestroy"), 1u);
}

class Spawner : public Component {
public:
    void Update() override {
        if (!spawned) {
            spawned = true;
            GameObject::Create("late")->AddComponent<Recorder>();
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>();
    Step();
    auto log = Take();
    EXPECT_EQ(Count(log, "late.Awake"), 1u);
    // Awake runs within the AddComponent call, but the newcomer gets no Update in the frame whose
    // Update pass created it.
    EXPECT_EQ(Count(log, "late.Update"), 0u);
    Step();
    log = Take();
    // Start has to be the first entry of the next frame, ahead of any FixedUpdate as well as
    // Update.
    EXPECT_EQ(log.front(), "late.Start");
    EXPECT_EQ(Count(log, "late.Update"), 1u);
}

// Counts how often its routine has been resumed. The loop is started from Start alone, so once
// stopped nothing here starts it again.
class Worker : public Component {
public:
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    void Start() override { StartCoroutine(Loop()); }
    int ticks = 0;
};

TEST_F(LifecycleTest, DeactivationStopsRoutinesForGood) {
    GameObject* parent = GameObject::Create("p");
    auto* w = GameObject::Create("w", parent->transform())->AddComponent<Worker>();
    Step(5);
    EXPECT_GT(w->ticks, 3);
    parent->SetActive(false);
    // Taken after the deactivation, so both later comparisons show that not one more tick
    // happened, whether the object was inactive or active again.
    const int ticks = w->ticks;
    Step(3);
    EXPECT_EQ(w->ticks, ticks);
    parent->SetActive(true);
    Step(3);
    // Start does not run again, so the stopped routine stays stopped.
    EXPECT_EQ(w->ticks, ticks);
}

}  // namespace
}  // namespace hm

namespace hm {
namespace {

// Starts its routine from Awake, before the object has had its Start or first frame.
class AwakeStarter : public Component {
public:
    void Awake() override { StartCoroutine(Count()); }
    Routine Count() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    int ticks = 0;
};

class LifecycleRoutineTest : public test::WorldTest {};

TEST_F(LifecycleRoutineTest, RoutineStartedInAwakeRuns) {
    auto* c = GameObject::Create("a")->AddComponent<AwakeStarter>();
    Step(3);
    EXPECT_GE(c->ticks, 3);
}

TEST_F(LifecycleRoutineTest, ReplacingTheWorldTearsTheOldOneDownInItsOwnContext) {
    GameObject::Create("old")->AddComponent<AwakeStarter>();
    Step(2);
    // The new World is constructed before the assignment destroys the old one, so both exist
    // during the teardown. The old world's objects must be taken down without touching the new
    // world, which has to be current afterwards: Find sees no "old" and stepping still works.
    world = std::make_unique<World>();
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    Step(2);
}

}  // namespace
}  // namespace hm

#include "engine/time/Timer.h"

namespace hm {
namespace {

TEST_F(LifecycleRoutineTest, EnabledStateTimerEndsEvenWhenReenabledInTheSameFrame) {
    GameObject* go = GameObject::Create("pooled");
    int fired = 0;
    Timer::Interval(
        0.1f, go, [&] { ++fired; }, TimerOptions{false, TimerBinding::EnabledState});
    RunFor(0.5f);
    const int before = fired;
    // Five intervals fit into 0.5 s; asking for more than two avoids depending on exact frame
    // timing.
    EXPECT_GT(before, 2);
    go->SetActive(false);
    // No frame passes between the two calls, so a timer that only looked at the state once per
    // frame would miss the change and go on firing.
    go->SetActive(true);
    RunFor(0.5f);
    EXPECT_EQ(fired, before);
}

}  // namespace
}  // namespace hm
