#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/game/BootToFarm.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "tests/support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
constexpr float kStep = 1.f / 60.f;

// A farm frame while the backend client has range(0) requests out to a loopback server that holds
// every reply until the benchmark ends: what requests in flight cost the frame that polls them.
void BM_FarmFrameWithBackendRequestsInFlight(benchmark::State& state) {
    hm::test::LoopbackServer server;
    server.server.new_task_queue = [] { return new httplib::ThreadPool(24); };
    server.server.Get("/inventory", [&](const httplib::Request&, httplib::Response& res) {
        server.Hold(10min);
        res.set_content("{}", "application/json");
    });
    server.Start();
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    hm::HttpClient& http = world.GetOrAddSystem<hm::HttpClient>();
    const int requests = int(state.range(0));
    int answered = 0;
    for (int i = 0; i < requests; ++i) {
        hm::HttpRequest r;
        r.url = server.Url("/inventory");
        r.timeoutMs = 10 * 60 * 1000;
        http.Send(std::move(r), [&](hm::HttpReply) { ++answered; });
    }
    // Every request connected and sent, waiting on its reply.
    for (int i = 0; i < 200; ++i) {
        world.Step(kStep);
        std::this_thread::sleep_for(1ms);
    }
    for (auto _ : state) world.Step(kStep);
    state.counters["inFlight"] = double(http.inFlight());
    if (answered != 0) state.SkipWithError("a held request was answered");
}
BENCHMARK(BM_FarmFrameWithBackendRequestsInFlight)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

// The client's own share of such a frame: one poll with range(0) requests waiting on replies.
void BM_HttpPollWithRequestsInFlight(benchmark::State& state) {
    hm::test::LoopbackServer server;
    server.server.new_task_queue = [] { return new httplib::ThreadPool(24); };
    server.server.Get("/inventory", [&](const httplib::Request&, httplib::Response& res) {
        server.Hold(10min);
        res.set_content("{}", "application/json");
    });
    server.Start();
    hm::HttpClient http;
    for (int i = 0; i < int(state.range(0)); ++i) {
        hm::HttpRequest r;
        r.url = server.Url("/inventory");
        r.timeoutMs = 10 * 60 * 1000;
        http.Send(std::move(r), [](hm::HttpReply) {});
    }
    for (int i = 0; i < 200; ++i) {
        http.Poll();
        std::this_thread::sleep_for(1ms);
    }
    for (auto _ : state) http.Poll();
    state.counters["inFlight"] = double(http.inFlight());
}
BENCHMARK(BM_HttpPollWithRequestsInFlight)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
