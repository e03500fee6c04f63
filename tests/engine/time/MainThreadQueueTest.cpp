/*
 * Checks a queue that takes callbacks from any thread and runs them on the thread that steps the
 * world. Most tests post work and let Step drain it, while the last calls Drain itself to watch an
 * exception come out.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/time/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

using MainThreadQueueTest = test::WorldTest;

TEST_F(MainThreadQueueTest, WorkFromOtherThreadsRunsAtTheNextFrameStartInPostingOrder) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The callbacks run later, inside Step, so the vectors need no lock. Order is checked
            // within each thread only.
            for (int i = 0; i < kEach; ++i)
                world->mainThread().Post([&seen, t, i] { seen[size_t(t)].push_back(i); });
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(seen[0].empty());  // nothing runs outside a frame
    Step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[size_t(t)].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[size_t(t)][size_t(i)], i);
    }
    EXPECT_EQ(world->mainThread().pendingCount(), 0u);
}

TEST_F(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    std::vector<int64_t> frames;
    std::function<void()> again = [&] {
        frames.push_back(Time::frameCount());
        // The function posts itself again while the queue is draining. Were new work taken in the
        // same pass, the frames would read 1, 1, 1.
        if (frames.size() < 3) world->mainThread().Post(again);
    };
    world->mainThread().Post(again);
    Step(5);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(MainThreadQueueTest, AThrowingCallbackLosesNothingElse) {
    std::vector<int> ran;
    MainThreadQueue& q = world->mainThread();
    q.Post([&] { ran.push_back(1); });
    q.Post([] { throw std::runtime_error("bad reply"); });
    q.Post([&] { ran.push_back(3); });
    // The throwing callback has left the queue and the third is still in it, so the next Drain
    // carries on from there.
    EXPECT_THROW(q.Drain(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    q.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    q.Drain();
    EXPECT_EQ(ran.size(), 2u);
}

}  // namespace
}  // namespace hm
