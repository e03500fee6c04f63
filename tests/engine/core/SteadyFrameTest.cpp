/*
 * Requires frames to make no heap allocation once the world has settled. A hundred objects carry
 * ten Tickers and one waiting routine each, so a single allocation per hook or resume would show
 * up in the count.
 */
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class Ticker : public Component {
public:
    void Update() override { ++frames; }
    void FixedUpdate() override { ++steps; }
    int frames = 0;
    int steps = 0;
};

class Waiter : public Component {
public:
    void Start() override { StartCoroutine(Loop()); }
    Routine Loop() {
        for (;;) co_await NextFrame();
    }
};

using SteadyFrameTest = test::WorldTest;

TEST_F(SteadyFrameTest, FramesWithNoNewObjectsDoNotAllocate) {
    for (int o = 0; o < 100; ++o) {
        GameObject* go = GameObject::Create("o");
        for (int c = 0; c < 10; ++c) go->AddComponent<Ticker>();
        go->AddComponent<Waiter>();
    }
    Step(10);  // warm up: Starts, first routine suspensions, list growth
    // Opened after the warm-up, so set-up allocations are not counted.
    test::AllocationScope scope;
    Step(120);
    EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
}  // namespace hm
