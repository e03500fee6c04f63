/*
 * Times the per-frame cost of the tween manager and the routine runner, each on its own. Both
 * benchmarks fill a world with 1,000 items and step it once in full. The timed loop then sets the
 * frame time and ticks just the one system, leaving out the rest of the world's step.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// One frame advancing 1,000 running tweens of the common kinds, on 1,000 objects.
void BM_Tweens_1000(benchmark::State& state) {
    hm::World world;
    // Sized once and never grown, because the tweens below keep raw pointers into its elements.
    std::vector<float> values(250, 0.f);
    for (int i = 0; i < 1000; ++i) {
        hm::Transform* t = hm::GameObject::Create("o")->transform();
        switch (i % 4) {
            case 0:
                hm::Tween::Move(t, {1.f, 2.f, 3.f}, 1.f).SetLoops(-1, hm::LoopType::Yoyo);
                break;
            case 1:
                hm::Tween::Scale(t, 1.2f, 0.5f).SetEase(hm::Ease::OutBounce).SetLoops(-1);
                break;
            case 2:
                hm::Tween::LocalRotateBy(t, {0.f, 0.f, 90.f}, 0.7f).SetLoops(-1);
                break;
            default: {
                // Every fourth object lands here, so i / 4 gives each its own slot: i = 3 uses
                // slot 0, i = 999 uses slot 249.
                float* v = &values[size_t(i / 4)];
                hm::Tween::To(
                    t, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.3f)
                    .SetLoops(-1, hm::LoopType::Yoyo);
            }
        }
    }
    world.Step(kFrame);
    hm::TweenManager& tweens = world.tweens();
    for (auto _ : state) {
        // Tick() takes no time step, so the frame's time is set through Time first.
        hm::Time::BeginFrame(kFrame);
        tweens.Tick();
    }
    state.counters["tweens"] = double(tweens.activeCount());
}
BENCHMARK(BM_Tweens_1000);

class Waiter : public hm::Component {
public:
    // Never finishes by itself: each resume adds one to frames and suspends again, so the number
    // of waiting routines holds steady while timing.
    hm::Routine Loop() {
        for (;;) {
            ++frames;
            co_await hm::NextFrame();
        }
    }
    int frames = 0;
};

// One frame resuming 1,000 routines that wait on NextFrame, each owned by its own component.
void BM_Routines_1000(benchmark::State& state) {
    hm::World world;
    for (int o = 0; o < 100; ++o) {
        hm::GameObject* go = hm::GameObject::Create("o");
        for (int c = 0; c < 10; ++c) {
            auto* w = go->AddComponent<Waiter>();
            w->StartCoroutine(w->Loop());
        }
    }
    world.Step(kFrame);
    hm::RoutineRunner& routines = world.routines();
    for (auto _ : state) {
        hm::Time::BeginFrame(kFrame);
        routines.Tick();
    }
    state.counters["routines"] = double(routines.runningCount());
}
BENCHMARK(BM_Routines_1000);

}  // namespace
