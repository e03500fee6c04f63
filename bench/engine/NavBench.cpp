/*
 * Times building a navigation mesh and moving a crowd over it, both on the same generated farm.
 * The crowd benchmark builds the mesh once, places its agents and gives them destinations before
 * timing starts.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

namespace hm {
namespace {

// A 100 × 100 farm ground with 30 buildings, pens and machines standing on it.
NavMeshBuildInput Farm() {
    NavMeshBuildInput input;
    input.grounds.push_back({{0, 0, 0}, {100, 100}});
    // The fixed seed gives both benchmarks the same obstacles, so runs of one build can be
    // compared.
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> pos(-42.f, 42.f), size(1.f, 4.f);
    for (int i = 0; i < 30; ++i)
        input.obstacles.push_back(Shape::Box({pos(rng), 1.5f, pos(rng)}, {size(rng), 1.5f, size(rng)}));
    return input;
}

void BM_NavMeshBuild_Farm(benchmark::State& state) {
    const NavMeshBuildInput input = Farm();
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMeshData::Build(input, error);
        if (!mesh) {
            // SkipWithError only marks the run as failed, so the loop has to be left explicitly.
            state.SkipWithError(error.c_str());
            break;
        }
        polygons = mesh->polygonCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = float(polygons);
}
BENCHMARK(BM_NavMeshBuild_Farm)->Unit(benchmark::kMillisecond);

// One crowd update (paths, steering, avoidance, moving the objects) with 50 agents walking to
// random points and picking a new one when they arrive.
void BM_Crowd_50Agents(benchmark::State& state) {
    World world;
    NavigationSystem& nav = world.GetOrAddSystem<NavigationSystem>();
    if (!nav.Build(Farm())) {
        state.SkipWithError("no mesh");
        return;
    }
    std::mt19937 rng(9);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        glm::vec3 at;
        NavMesh::RandomPointInCircle({0, 0, 0}, 45.f, at);
        GameObject* go = GameObject::Create("agent");
        go->transform()->SetPosition(at);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    auto sendAway = [&](NavMeshAgent* a) {
        glm::vec3 to;
        // When no point is found the agent keeps its state, and a later round of the timed loop
        // can try again.
        if (NavMesh::RandomPointInCircle(a->transform()->position(), 20.f, to)) a->SetDestination(to);
    };
    for (NavMeshAgent* a : agents) sendAway(a);
    world.Step(1.f / 60.f);  // sets the frame time the crowd reads

    int frame = 0;
    for (auto _ : state) {
        // Called directly instead of through World::Step, so the rest of the frame is not timed.
        nav.AfterUpdate();
        // Arrivals are checked on every 30th iteration, which keeps the scan and the new path
        // requests a small part of the time. Agents whose path is still pending are left alone, or
        // they would be redirected before setting off.
        if (++frame % 30 == 0)
            for (NavMeshAgent* a : agents)
                if (!a->hasPath() && !a->pathPending()) sendAway(a);
    }
    // Counts the agents that still have a path at the end, which shows whether the crowd was
    // really moving.
    int walking = 0;
    for (NavMeshAgent* a : agents) walking += a->hasPath();
    state.counters["walking"] = float(walking);
}
BENCHMARK(BM_Crowd_50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm
