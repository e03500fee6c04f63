#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/Timer.h"
#include "engine/time/Tween.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

using Trace = std::vector<std::string>;

// A system that writes down each of its hooks.
class TraceSystem : public WorldSystem {
public:
    explicit TraceSystem(Trace* trace) : trace_(trace) {}
    void BeginFrame() override { trace_->push_back("system BeginFrame"); }
    void FixedStep(float) override { trace_->push_back("system FixedStep"); }
    void AfterUpdate() override { trace_->push_back("system AfterUpdate"); }
    void AfterLateUpdate() override { trace_->push_back("system AfterLateUpdate"); }
    void EndFrame() override { trace_->push_back("system EndFrame"); }

private:
    Trace* trace_;
};

// A component that writes down each of its hooks under its name. The first one, on its first
// fixed step, creates a second, whose Start must still come before this frame's Update.
class TraceComponent : public Component {
public:
    Trace* trace = nullptr;
    bool spawnInFixedUpdate = false;

    void Start() override { Write("Start"); }
    void FixedUpdate() override {
        Write("FixedUpdate");
        if (!spawnInFixedUpdate) return;
        spawnInFixedUpdate = false;
        auto* late = GameObject::Create("late")->AddComponent<TraceComponent>();
        late->trace = trace;
    }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { trace->push_back(name() + " " + hook); }
};

Routine EveryFrame(Trace* trace) {
    for (;;) {
        co_await NextFrame();
        trace->push_back("routine");
    }
}

class FrameOrderTest : public test::WorldTest {
protected:
    // The world goes before the trace: tearing it down still calls OnDestroy, which writes there.
    ~FrameOrderTest() override { world.reset(); }

    TraceComponent* Make(const char* name) {
        auto* c = GameObject::Create(name)->AddComponent<TraceComponent>();
        c->trace = &trace;
        return c;
    }
    Trace trace;
};

// The order written on World::Step, end to end: one frame of exactly one fixed step, with a
// piece of work from another thread, a system, a component that has not started, another made
// during the fixed step, a routine, a timer, a tween and an object waiting to be destroyed.
TEST_F(FrameOrderTest, OneFrameRunsEveryHookInTheWrittenOrder) {
    world->AddSystem<TraceSystem>(&trace);
    TraceComponent* host = Make("host");
    host->spawnInFixedUpdate = true;
    host->StartCoroutine(EveryFrame(&trace));
    Timer::Interval(0.f, host, [this] { trace.push_back("timer"); });
    float value = 0.f;
    Tween::To(
        host, [&] { return value; },
        [&](float v) {
            value = v;
            trace.push_back("tween");
        },
        1.f, 10.f);
    Destroy(Make("doomed")->gameObject());
    world->mainThread().Post([this] { trace.push_back("main-thread queue"); });

    world->Step(Time::fixedDeltaTime());

    const Trace expected = {
        "main-thread queue",
        "system BeginFrame",
        "host Start",  // the Start pass before the fixed steps
        "doomed Start",
        "host FixedUpdate",
        "doomed FixedUpdate",
        "system FixedStep",
        "late Start",  // made during the fixed step: started before Update
        "host Update",
        "doomed Update",
        "late Update",
        "system AfterUpdate",
        "routine",
        "timer",
        "tween",
        "host LateUpdate",
        "doomed LateUpdate",
        "late LateUpdate",
        "system AfterLateUpdate",
        "doomed OnDestroy",  // the destroy queue
        "system EndFrame",
    };
    EXPECT_EQ(trace, expected);
}

}  // namespace
}  // namespace hm
