/*
 * Times World::Step over components whose Update is empty, which leaves the engine's own cost per
 * frame.
 */
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

class Empty : public hm::Component {
public:
    void Update() override {}
};

// One frame of 1,000 components overriding Update, spread over 100 objects.
void BM_Frame_1000Components(benchmark::State& state) {
    hm::World world;
    for (int o = 0; o < 100; ++o) {
        hm::GameObject* go = hm::GameObject::Create("o");
        for (int c = 0; c < 10; ++c) go->AddComponent<Empty>();
    }
    // Runs the first frame untimed, so one-time work in it is not counted.
    world.Step(1.f / 60.f);
    for (auto _ : state) world.Step(1.f / 60.f);
}
BENCHMARK(BM_Frame_1000Components);

}  // namespace
