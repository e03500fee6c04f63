#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/EventDispatcher.h"
#include "game/prefabs/CoreScenes.h"

namespace {

using hm::EventID;
using hm::Observer::EventDispatcher;

class ExpListener : public hm::Component {
public:
    float total = 0;
    void OnChangeExp(float gained) { total += gained; }
};

// One post of a float to ten listeners, the farm's busiest kind of event.
void BM_PostEvent_10Listeners(benchmark::State& state) {
    hm::World world;
    EventDispatcher* bus = EventDispatcher::Instance();
    std::vector<ExpListener*> listeners;
    for (int i = 0; i < 10; ++i) {
        listeners.push_back(hm::GameObject::Create("listener")->AddComponent<ExpListener>());
        bus->RegisterListener<EventID::OnChangeExp, &ExpListener::OnChangeExp>(listeners.back());
    }
    for (auto _ : state) {
        bus->PostEvent<EventID::OnChangeExp>(1.f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[9]->total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostEvent_10Listeners);

// A start of the game, headless at 60 Hz, until the farm scene is loaded: the boot screen's 2 s
// of game time plus the frames of the load. game_s is that game time; the iteration time is the
// wall time it takes (content loading included).
void BM_BootToFarm(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        hm::World world;
        hm::GameOptions options;
        options.memoryStore = true;
        std::ostringstream errors;
        if (!hm::InstallGame(world, options, errors)) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
        const bool loaded = world.RunUntil(
            [&] {
                hm::Scene* farm = world.GetSceneByBuildIndex(hm::CoreScenes::kFarm);
                return farm && farm->isLoaded();
            },
            5.f);
        if (!loaded) {
            state.SkipWithError("the farm scene did not load");
            return;
        }
        gameSeconds = hm::Time::time();
    }
    state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_BootToFarm)->Unit(benchmark::kMillisecond);

}  // namespace
