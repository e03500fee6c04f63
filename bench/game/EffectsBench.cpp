#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SCR_Pool.h"
#include "game/core/UIController.h"
#include "game/core/data/GameDataLoader.h"
#include "game/prefabs/EffectPrefabs.h"
#include "game/prefabs/ui/HudPrefab.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/ParticleLockAt.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kStep = 1.f / 60.f;

// The data manager with the shipped tables, without the boot routine.
class Tables : public hm::DataManager {
public:
    void Start() override {}
};

size_t Live(const hm::Template& prefab) {
    const auto& list = hm::SCR_Pool::GetObjectList(prefab);
    return size_t(std::count_if(list.begin(), list.end(),
                                [](const hm::Ref<hm::GameObject>& o) { return o && o->activeSelf(); }));
}

// One frame of the HUD with its effects at a busy moment: three icons leave for the storage
// button, the experience badge and the gem counter every frame (about a hundred in the air at
// once), gem and gold bursts of 130 keep about a hundred particles pulled into the
// counters (particles: the mean), a "+1" rises every third frame (twenty at once). The frame includes the
// spawns. Once the pools are warm, allocs_per_spawn counts the heap allocations of the spawns,
// allocs_per_step those of the frame's step, against idle_allocs_per_step, the same world's step with nothing
// in the air.
void BM_Effects_200Flying(benchmark::State& state) {
    hm::SCR_Pool::Flush();
    hm::Screen::Set(540, 960);
    hm::World world;
    hm::GameDataLoad load = hm::LoadGameData(HM_CONTENT_DIR);
    if (!load.ok()) return state.SkipWithError("the tables do not load");
    hm::World::BuildScope build(world);
    hm::GameObject::Create(hm::Observer::EventDispatcher::kObjectName)
        ->AddComponent<hm::Observer::EventDispatcher>();
    hm::GameObject::Create("DataManager")->AddComponent<Tables>()->SetTables(load.data);
    auto* controller = hm::GameObject::Create("UIController")->AddComponent<hm::UIController>();
    hm::GameObject* eye = hm::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0.f, 9.f, -8.f});
    eye->transform()->SetEulerAngles({50.f, 0.f, 0.f});
    eye->AddComponent<hm::Camera>();
    hm::Canvas* canvas = hm::UiFactory::CreateCanvas("Canvas");
    const hm::ProgressionInterface ui = hm::AddProgressionInterface(canvas->transform(), controller);
    hm::EffectManager* fx = hm::EffectPrefabs::Build(canvas, ui.hud);
    build.Close();
    world.Step(kStep);

    // What a step of this world allocates with nothing in the air, for comparison.
    size_t idleAllocations = 0;
    for (int i = 0; i < 60; ++i) {
        hm::test::AllocationScope scope;
        world.Step(kStep);
        idleAllocations += scope.count();
    }

    long frame = 0;
    size_t spawnAllocations = 0, stepAllocations = 0;
    long spawns = 0;
    long particles = 0;  // live HUD burst particles, summed over the frames
    auto spawnAndStep = [&] {
        const glm::vec3 at(float(frame % 9) - 4.f, 0.f, float(frame % 5));
        {
            hm::test::AllocationScope scope;
            fx->SpawnFxProductOnUI(at, int(frame % 8));
            fx->SpawnFxExpOnUI(at);
            fx->SpawnFxGemOnUI(at);
            spawns += 3;
            if (frame % 3 == 0) {
                fx->SpawnFxTxtCount(at);
                ++spawns;
            }
            if (frame % 15 == 0) {
                fx->SpawnIncomeUI(frame % 30 ? hm::EffectManager::kTypeGold : hm::EffectManager::kTypeGem,
                                  130);
                ++spawns;
            }
            spawnAllocations += scope.count();
        }
        hm::test::AllocationScope scope;
        world.Step(kStep);
        stepAllocations += scope.count();
        particles += fx->gemFxUI->particle->particleCount() + fx->goldFxUI->particle->particleCount();
        ++frame;
    };
    // Warm: every pool holds what the steady state needs.
    for (int i = 0; i < 240; ++i) spawnAndStep();
    spawnAllocations = stepAllocations = 0;
    spawns = 0;
    particles = 0;
    const long warm = frame;

    for (auto _ : state) spawnAndStep();
    const double steps = double(frame - warm);
    const size_t icons = Live(fx->fxProductOnUi) + Live(fx->fxExpOnUi) + Live(fx->fxGemOnUi);
    state.counters["icons"] = double(icons);
    state.counters["particles"] = steps > 0 ? double(particles) / steps : 0.0;
    state.counters["counts"] = double(Live(fx->fxtxtCount));
    state.counters["allocs_per_spawn"] = spawns ? double(spawnAllocations) / double(spawns) : 0.0;
    state.counters["allocs_per_step"] = steps > 0 ? double(stepAllocations) / steps : 0.0;
    state.counters["idle_allocs_per_step"] = double(idleAllocations) / 60.0;
    hm::SCR_Pool::Flush();
}
BENCHMARK(BM_Effects_200Flying)->Unit(benchmark::kMicrosecond);

}  // namespace
