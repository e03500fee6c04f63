/*
 * Times two costs of the farm's machines: restoring one machine's saved queue after a long
 * absence, and stepping the whole farm while its machines work. Each case boots its own world to
 * the farm, runs it past kDeafSeconds, and then prepares the machines before its timed loop
 * starts. A failed setup ends the case through SkipWithError, so no figure is reported for a state
 * that was not reached.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "bench/game/BootToFarm.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageUIMachine.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/MachineController.h"
#include "game/farm/PositionKey.h"
#include "game/prefabs/CoreScenes.h"
#include "game/prefabs/MachinePrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIMachine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
constexpr int64_t kThirtyDays = 30 * 86400;

// The catch-up of a machine with four recipes queued (one running, three waiting) after thirty
// days away, which leaves the whole queue done.
void BM_MachineCatchUpAfter30Days(benchmark::State& state) {
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    // The saved keys below are built from this same position, so the placement and the keys must
    // keep sharing it for the load to find them.
    const glm::vec3 at{40.f, 0.f, 40.f};
    const nlohmann::json wheat = {{{"id", 0}, {"totalNeed", 3}}};
    nlohmann::json recipes = nlohmann::json::array();
    for (int id : {10, 11, 12, 13}) recipes.push_back({{"idProduct", id}, {"materials", wheat}});
    const nlohmann::json placement = {
        {"name", "BenchMachine"}, {"position", {at.x, at.y, at.z}}, {"recipes", recipes}};
    hm::MachineController* machine =
        hm::Template(hm::MachinePrefab::kName, &hm::MachinePrefab::Build, placement)
            .Instantiate()
            ->GetComponent<hm::MachineController>();
    world.RunFor(hm::MachineController::kDeafSeconds + 0.1f, kStep);
    hm::KeyValueStore* store = hm::KeyValueStore::Main();
    if (!store) return state.SkipWithError("no saved-state store");
    // The exit time is stored before the clock offset moves, so it lies 30 * 86400 = 2,592,000
    // seconds behind the shifted clock. Stored afterwards, there would be no absence to catch up
    // on.
    hm::PlayerPrefSave::SetTimeExit(hm::PlayerPrefSave::CurrentDateTimeText());
    const int64_t offset = hm::WallClock::OffsetSeconds();
    hm::WallClock::SetOffsetSeconds(offset + kThirtyDays);
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The load leaves the queue finished, so every pass puts all four slots back first, with
        // the timer paused. Without this, later passes would not start from the same state as the
        // first.
        for (size_t i = 0; i < 4; ++i) {
            hm::ListProduce& r = machine->listProduce[i];
            // The product is switched off before its reference is cleared, because the slot offers
            // no way to reach it afterwards.
            if (hm::GameObject* o = r.objProduct.Get()) o->SetActive(false);
            r.objProduct = nullptr;
            r.status = hm::StatusMachine::none;
            // Slot 1 is saved as the running recipe, and slots 0, 2 and 3 as waiting.
            store->SetString(hm::PositionKey::Make("statusProduct" + std::to_string(i), at),
                             i == 1 ? "inProduce" : "wait");
        }
        store->SetFloat(hm::PositionKey::Make(hm::MachineController::kKeyTime, at), 60.f);
        state.ResumeTiming();
        machine->LoadSaveGame();
        state.PauseTiming();
        // Each pass overwrites the count, so the check after the loop judges the last pass.
        done = int(
            std::count_if(machine->listProduce.begin(), machine->listProduce.end(),
                          [](const hm::ListProduce& r) { return r.status == hm::StatusMachine::harvest; }));
        state.ResumeTiming();
    }
    // The offset outlives this world, so it is put back, or later benchmarks in the process would
    // run thirty days ahead. The early returns above all come before the shift.
    hm::WallClock::SetOffsetSeconds(offset);
    if (done != 4) state.SkipWithError("the queue was not all done after thirty days");
    state.counters["done"] = done;
}
BENCHMARK(BM_MachineCatchUpAfter30Days)->Unit(benchmark::kMicrosecond);

// One frame of the farm's logic with a recipe running on every machine in view and the rest queued; with
// the argument 1 the bakery's panel is open too, its rows refreshing ten times a second.
void BM_FarmLogicFrameWithMachinesRunning(benchmark::State& state) {
    const bool panelOpen = state.range(0) == 1;
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    hm::PlayerPrefSave::SetIdMissionCurrent(9);
    hm::bench::BuyEveryPlot(world);
    world.RunFor(hm::MachineController::kDeafSeconds + 0.1f, kStep);
    hm::Scene* farm = world.GetSceneByBuildIndex(hm::CoreScenes::kFarm);
    int machines = 0;
    hm::MachineController* bakery = nullptr;
    for (hm::GameObject* root : farm->GetRootGameObjects())
        for (hm::MachineController* m : root->GetComponentsInChildren<hm::MachineController>()) {
            if (m->name() == "Bakery") bakery = m;
            for (size_t i = 0; i < m->listProduce.size(); ++i) {
                // The recipe's own materials are credited just before it is requested, so the
                // player's starting stock does not decide whether it can be made.
                for (const hm::ItemMaterial& mat : m->listProduce[i].itemMaterials)
                    hm::PlayerPrefSave::ChangeTotalProduct(mat.id, mat.totalNeed);
                m->GetMaterialAndProduce(int(i));
            }
            if (!m->isProducing) return state.SkipWithError("a machine would not start");
            ++machines;
        }
    // Every plot bought: all the farm's machines run.
    if (machines < 2 || !bakery) return state.SkipWithError("the farm lacks its machines");
    if (panelOpen) {
        hm::Observer::EventDispatcherExtension::PostEvent<hm::EventID::OnShowUIMachine>(
            bakery, hm::MessageUIMachine{bakery});
        // This untimed step runs between the event and the check, keeping the opening frame out of
        // the samples.
        world.Step(kStep);
        hm::BaseUI* popup = nullptr;
        // The panel is looked up under the boot scene's roots, not the farm's. Should there be
        // several, the last one found is checked.
        for (hm::GameObject* root : world.GetSceneByBuildIndex(hm::CoreScenes::kBoot)->GetRootGameObjects())
            for (hm::UIMachine* panel : root->GetComponentsInChildren<hm::UIMachine>(true))
                popup = panel->popup.Get();
        // If the panel stayed closed, the case with argument 1 would measure the same work as
        // argument 0, so it is skipped instead.
        if (!popup || !popup->gameObject()->activeInHierarchy())
            return state.SkipWithError("the machine panel did not open");
    }
    std::vector<double> us;
    for (auto _ : state) {
        // Frames are also timed one by one, because the library's average hides the occasional
        // slow frame. The end time is taken before push_back stores the sample, so growth of the
        // vector stays out of it.
        const Clock::time_point start = Clock::now();
        world.Step(kStep);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    // With 200 sorted samples, p50 reads index 100 and p99 index 198; with a single sample both
    // read index 0.
    state.counters["p99_us"] = us[std::min(us.size() - 1, size_t(0.99 * double(us.size())))];
    state.counters["machines"] = machines;
}
BENCHMARK(BM_FarmLogicFrameWithMachinesRunning)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
