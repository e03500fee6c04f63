#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "bench/game/BootToFarm.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMeasured = std::chrono::seconds(5);

enum class Idle { Playing, Unfocused, Minimised };

// Counts the game's stepped frames and notes when the farm is what the player sees.
class FrameCounter : public hm::WorldSystem {
public:
    void EndFrame() override {
        frames.fetch_add(1);
        if (!farmShown && hm::GameObject::Find("UILoading") && hm::bench::LoadingClosed()) farmShown = true;
    }
    std::atomic<long> frames{0};
    std::atomic<bool> farmShown{false};
};

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    if (hm::Window* window = hm::App::window()) e.window.windowID = SDL_GetWindowID(window->sdl());
    SDL_PushEvent(&e);
}

// What the game costs the machine when nobody plays: the game's own loop in a 540 × 960 window
// (SDL's offscreen driver unless SDL_VIDEODRIVER names another, e.g. x11 under xvfb-run), on the
// farm after the loading screen, for five seconds either played (standing still: frames paced to
// the display, the main thread sleeping between them), unfocused or minimised (the window's own
// events, as the system sends them). cpu_pct is every thread's CPU time over wall time, in
// percent of one core; main_cpu_pct the main thread's alone; fps the frames stepped a second.
void BM_IdleCpu(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Idle idle = Idle(state.range(0));
    for (auto _ : state) {
        hm::World world;
        if (!hm::bench::InstallGame(state, world)) return;
        FrameCounter& counter = world.AddSystem<FrameCounter>();
        clockid_t mainClock{};
        pthread_getcpuclockid(pthread_self(), &mainClock);

        double wall = 0, cpu = 0, mainCpu = 0;
        long frames = 0;
        bool reached = false;
        std::thread probe([&] {
            const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
            while (!counter.farmShown && Clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            reached = counter.farmShown;
            if (reached) {
                // The interface's entrance, then the pause and the frame that shows it.
                std::this_thread::sleep_for(std::chrono::seconds(1));
                if (idle == Idle::Unfocused) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                if (idle == Idle::Minimised) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                std::this_thread::sleep_for(std::chrono::seconds(1));
                const Clock::time_point start = Clock::now();
                const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), main0 = Seconds(mainClock);
                const long frames0 = counter.frames;
                std::this_thread::sleep_for(kMeasured);
                wall = std::chrono::duration<double>(Clock::now() - start).count();
                cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
                mainCpu = Seconds(mainClock) - main0;
                frames = counter.frames - frames0;
            }
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        hm::AppOptions app;
        app.width = 540;
        app.height = 960;
        const int code = hm::App::Run(world, app);
        probe.join();
        if (code != 0) return state.SkipWithError("the game's window could not be made");
        if (!reached) return state.SkipWithError("the loading screen did not close");
        state.counters["cpu_pct"] = 100.0 * cpu / wall;
        state.counters["main_cpu_pct"] = 100.0 * mainCpu / wall;
        state.counters["fps"] = double(frames) / wall;
        double load[1] = {0};
        if (getloadavg(load, 1) == 1) state.counters["load_avg"] = load[0];
    }
}
BENCHMARK(BM_IdleCpu)
    ->ArgName("idle")
    ->Arg(int(Idle::Playing))
    ->Arg(int(Idle::Unfocused))
    ->Arg(int(Idle::Minimised))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
