#include <gtest/gtest.h>

#include "engine/app/HeapTrim.h"
#include "engine/core/World.h"

namespace hm {
namespace {

// The heap is handed back once, a set number of frames after each scene load or unload, and
// not every frame in between or after.
TEST(HeapTrim, ReleasesOnceAfterEachLoadAndUnload) {
    World world;
    int releases = 0;
    world.AddSystem<HeapTrim>([&] { ++releases; });
    world.RegisterScene(1, "Field", [](Scene&) {});
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) world.Step(1.f / 60.f);
    };

    steps(HeapTrim::kFramesAfterLoad * 2);
    EXPECT_EQ(releases, 0);  // nothing loaded, nothing to give back

    world.LoadSceneAsync(1);
    steps(HeapTrim::kFramesAfterLoad - 1);
    EXPECT_EQ(releases, 0);
    steps(1);
    EXPECT_EQ(releases, 1);
    steps(HeapTrim::kFramesAfterLoad * 2);
    EXPECT_EQ(releases, 1);

    world.UnloadSceneAsync(1);
    steps(HeapTrim::kFramesAfterLoad);
    EXPECT_EQ(releases, 2);
}

}  // namespace
}  // namespace hm
