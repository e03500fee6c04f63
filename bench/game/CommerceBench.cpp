/*
 * Times the farm's logic frame, without rendering, under a full load. Setup boots the farm, buys
 * the plots, then starts pens, machines, customers and the order board in turn, and skips the
 * benchmark if any of them falls short. Each step is also timed by hand to give percentiles. After
 * the loop the customers and the board are checked again, so figures are reported only if that
 * load lasted to the end.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <glm/geometric.hpp>

#include "bench/game/BootToFarm.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/AnimalController.h"
#include "game/farm/CustomerController.h"
#include "game/farm/CustomerManager.h"
#include "game/farm/MachineController.h"
#include "game/prefabs/CoreScenes.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIOder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
// Fifteen seconds of game time: the three customers are still on their way in from the road.
constexpr int kFrames = 900;

// The whole farm's logic frame past the tutorial, every plot bought, with everything at work: the pens fed
// and their animals wandering, a recipe on every machine, three customers walking in from the road to their
// spots, and the order board open over it all.
void BM_FarmLogicFrameWithCustomersAndOrderBoard(benchmark::State& state) {
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    hm::PlayerPrefSave::SetIdMissionCurrent(9);
    const int plots = hm::bench::BuyEveryPlot(world);
    // Runs a little past the machines' deaf time before any recipe is requested below.
    world.RunFor(hm::MachineController::kDeafSeconds + 0.1f, kStep);
    hm::Scene* farm = world.GetSceneByBuildIndex(hm::CoreScenes::kFarm);
    int pens = 0, machines = 0;
    for (hm::GameObject* root : farm->GetRootGameObjects()) {
        for (hm::AnimalController* pen : root->GetComponentsInChildren<hm::AnimalController>()) {
            // The food is put in stock first, so that the pen can be fed from it.
            hm::PlayerPrefSave::ChangeTotalProduct(pen->idFood, pen->foodNeed);
            pen->FeedAnimal();
            // Adds 1 only if the pen really started growing, so the check below counts results and
            // not attempts.
            pens += pen->status == hm::StatusAnimal::grow;
        }
        for (hm::MachineController* m : root->GetComponentsInChildren<hm::MachineController>()) {
            for (size_t i = 0; i < m->listProduce.size(); ++i) {
                // Credits the full needs of each recipe just before asking for it, so no recipe
                // depends on stock left by another.
                for (const hm::ItemMaterial& mat : m->listProduce[i].itemMaterials)
                    hm::PlayerPrefSave::ChangeTotalProduct(mat.id, mat.totalNeed);
                m->GetMaterialAndProduce(int(i));
            }
            // Counts a machine once, however many recipes it was given.
            machines += m->isProducing;
        }
    }
    if (pens < 2 || machines < 2) return state.SkipWithError("the farm's pens and machines would not work");
    hm::CustomerManager* customers = hm::CustomerManager::instance.Get();
    if (!customers) return state.SkipWithError("the farm has no customer manager");
    customers->MaxCustomer = 3;
    for (int i = 0; i < 3; ++i) customers->SpawnCustomer();
    if (customers->LiveCustomers() != 3) return state.SkipWithError("three customers did not come");
    hm::UIController* ui = hm::UIController::instance.Get();
    hm::UIOder* board = ui ? ui->UIOder.Get() : nullptr;
    if (!board) return state.SkipWithError("no order board");
    board->ShowOderOnUI();
    // The first step with the board open is left out of the timing.
    world.Step(kStep);

    // One sample per step, since the benchmark library's own result is an average and would hide
    // slow frames.
    std::vector<double> us;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        world.Step(kStep);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    int walking = 0;
    // A customer whose reference has gone is passed over, which leaves the count under three and
    // skips the run. Being in the Move state is not enough: the agent must also be moving faster
    // than 0.5.
    for (const hm::Ref<hm::CustomerController>& c : customers->customerControllers)
        if (const hm::CustomerController* customer = c.Get())
            walking += customer->currentStatusCustomer == hm::StatusCustomer::Move && customer->agent.Get() &&
                       glm::length(customer->agent->velocity()) > 0.5f;
    if (walking != 3) return state.SkipWithError("the customers stopped walking during the run");
    if (!board->popup.Get() || !board->popup->IsShown()) return state.SkipWithError("the board closed");
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    // With 900 sorted samples the median is index 450 and the 99th percentile index 891. The min
    // keeps the index inside the vector.
    state.counters["p99_us"] = us[std::min(us.size() - 1, size_t(0.99 * double(us.size())))];
    state.counters["walking"] = walking;
    state.counters["plots"] = plots;
    state.counters["pens"] = pens;
    state.counters["machines"] = machines;
}
// The count is fixed because the scene changes as it runs: a longer run chosen by the library
// could outlast the customers' walk and fail the check after the loop.
BENCHMARK(BM_FarmLogicFrameWithCustomersAndOrderBoard)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
