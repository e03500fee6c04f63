/*
 * Times one fixed physics step in a scene of standing and moving colliders. The scene is built
 * once from a fixed seed; each iteration then moves the objects along circles and runs FixedStep,
 * so overlaps can begin, last and end during the measurement. The count of overlaps after the last
 * step is reported with the time.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace hm {
namespace {

// Gives trigger events a receiver that does almost nothing, so the time includes delivering them
// but hardly any work in the handler.
class Counter : public Component {
public:
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// The position is local to the parent, so cells are placed relative to their field. Trigger boxes
// also get a Counter; solid ones do not.
GameObject* Box(const char* name, const glm::vec3& at, const glm::vec3& size, bool trigger,
                Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (trigger) go->AddComponent<Counter>();
    return go;
}

// A farm's worth of colliders: 10 fields of 9 cells under their zones, 30 buildings, 50 other
// zones, and 20 moving ones (the farmer, its tool and 18 walking animals and customers).
void BM_Triggers_200Colliders(benchmark::State& state) {
    World world;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> pos(-45.f, 45.f);
    for (int f = 0; f < 10; ++f) {
        GameObject* field = Box("field", {-40.f + f * 9.f, 0.5f, -30.f}, {4, 1, 4}, true);
        // Lays the cells out in a 3 by 3 grid, 1.2 apart. Cell 5 has column 2 and row 1, which
        // puts it at x 1.2 and z 0 from the field's centre.
        for (int c = 0; c < 9; ++c)
            Box("cell", {-1.2f + (c % 3) * 1.2f, -0.4f, -1.2f + (c / 3) * 1.2f}, {1, 0.2f, 1}, true,
                field->transform());
    }
    for (int b = 0; b < 30; ++b) Box("building", {pos(rng), 1.5f, pos(rng) * 0.5f + 10.f}, {4, 3, 4}, false);
    for (int z = 0; z < 50; ++z) Box("zone", {pos(rng), 1.f, pos(rng)}, {3, 2, 3}, true);

    std::vector<GameObject*> movers;
    GameObject* farmer = GameObject::Create("farmer");
    farmer->tag = "MainPlayer";
    farmer->AddComponent<CharacterController>();
    farmer->AddComponent<Counter>();
    GameObject* tool = GameObject::Create("tool", farmer->transform());
    tool->transform()->SetLocalPosition({0, 0.2f, 0.8f});
    auto* toolCollider = tool->AddComponent<SphereCollider>();
    toolCollider->isTrigger = true;
    toolCollider->radius = 0.5f;
    // The tool is not in the list, because it moves along as the farmer's child.
    movers.push_back(farmer);
    for (int a = 0; a < 18; ++a) {
        GameObject* animal = GameObject::Create("animal");
        auto* body = animal->AddComponent<CapsuleCollider>();
        body->center = {0, 1, 0};
        animal->AddComponent<Counter>();
        movers.push_back(animal);
    }
    PhysicsWorld& physics = world.GetOrAddSystem<PhysicsWorld>();
    // The sum is 10 fields, 90 cells, 30 buildings, 50 zones, the farmer, the tool and 18 animals.
    // The check catches a scene that no longer matches the benchmark's name.
    if (physics.colliderCount() != 200) state.SkipWithError("expected 200 colliders");

    float t = 0.f;
    for (auto _ : state) {
        t += 0.02f;
        for (size_t i = 0; i < movers.size(); ++i) {
            // Each mover has its own starting angle and radius, from 10 for the first to 37 for
            // the last. At 0.3 radians per second, a step of 0.02 moves the first by about 0.06
            // units.
            const float a = t * 0.3f + float(i);
            const float r = 10.f + float(i) * 1.5f;
            movers[i]->transform()->SetPosition({r * std::cos(a), 0.f, r * std::sin(a) - 20.f});
        }
        physics.FixedStep(0.02f);
    }
    state.counters["overlaps"] = float(physics.overlapCount());
}
BENCHMARK(BM_Triggers_200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm
