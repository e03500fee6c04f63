#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "bench/game/BootToFarm.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/Input.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiMeshCache.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameRandom.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/AnimalController.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/StorageHouse.h"
#include "game/farm/TreeController.h"
#include "game/prefabs/CoreScenes.h"
#include "game/prefabs/FarmerPrefab.h"
#include "game/presentation/EffectManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
// The farmer turns round every two seconds of walking, so he keeps walking rather than
// standing against a fence for most of the run.
constexpr int kFramesPerLeg = 120;

// Holds D or A (turning every kFramesPerLeg frames) and adds up how far the farmer walked.
class Walk {
public:
    Walk() : farmer_(hm::GameObject::Find(hm::FarmerPrefab::kName)) {
        if (farmer_) last_ = farmer_->transform()->position();
        hm::Input::InjectKey(hm::Key::D, true);
    }
    ~Walk() {
        hm::Input::InjectKey(rightward_ ? hm::Key::D : hm::Key::A, false);
        hm::Input::BeginFrame();
    }
    bool hasFarmer() const { return farmer_ != nullptr; }

    void BeforeFrame() {
        if (++frame_ % kFramesPerLeg != 0) return;
        hm::Input::InjectKey(rightward_ ? hm::Key::D : hm::Key::A, false);
        rightward_ = !rightward_;
        hm::Input::InjectKey(rightward_ ? hm::Key::D : hm::Key::A, true);
    }
    void AfterFrame() {
        if (!farmer_) return;
        const glm::vec3 p = farmer_->transform()->position();
        walked_ += glm::distance(p, last_);
        last_ = p;
    }
    // Metres walked per second of game time: near the farmer's speed when he really walked.
    double speed(long frames) const { return frames ? walked_ / (double(frames) * kStep) : 0.0; }

private:
    hm::GameObject* farmer_;
    glm::vec3 last_{0.f};
    double walked_ = 0;
    long frame_ = 0;
    bool rightward_ = true;
};

// Per-frame wall times of one run, for the median and the tail the mean hides.
class FrameTimes {
public:
    void Add(Clock::duration d) { us_.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    void Report(benchmark::State& state) {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        state.counters["p50_us"] = At(0.50);
        state.counters["p99_us"] = At(0.99);
        state.counters["max_us"] = us_.back();
    }

private:
    double At(double q) const { return us_[std::min(us_.size() - 1, size_t(q * double(us_.size())))]; }
    std::vector<double> us_;
};

// One frame of the whole farm's game logic (every plot bought; every component, triggers,
// tweens, routines), no drawing.
void BM_FarmLogicFrame(benchmark::State& state) {
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    state.counters["plots_bought"] = hm::bench::BuyEveryPlot(world);
    Walk walk;
    if (!walk.hasFarmer()) return state.SkipWithError("the farm has no farmer");
    FrameTimes times;
    for (auto _ : state) {
        walk.BeforeFrame();
        const Clock::time_point start = Clock::now();
        world.Step(kStep);
        times.Add(Clock::now() - start);
        walk.AfterFrame();
    }
    times.Report(state);
    state.counters["walk_mps"] = walk.speed(long(state.iterations()));
}
BENCHMARK(BM_FarmLogicFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the pens fed, so every animal wanders on the navigation mesh while its
// pen's countdown ticks, beside the fruit trees growing and the storage house (every plot
// bought, so all of them stand).
void BM_FarmLogicFrameWithWanderingPens(benchmark::State& state) {
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    hm::bench::BuyEveryPlot(world);
    Walk walk;
    if (!walk.hasFarmer()) return state.SkipWithError("the farm has no farmer");
    hm::Scene* farm = world.GetSceneByBuildIndex(hm::CoreScenes::kFarm);
    // Past the tutorial, so the growths run their full times, with every pen out of its plot.
    hm::PlayerPrefSave::SetIdMissionCurrent(9);
    hm::bench::BuyEveryPlot(world);
    int pens = 0, animals = 0, trees = 0, storage = 0;
    for (hm::GameObject* root : farm->GetRootGameObjects()) {
        for (hm::AnimalController* pen : root->GetComponentsInChildren<hm::AnimalController>()) {
            hm::PlayerPrefSave::ChangeTotalProduct(pen->idFood, pen->foodNeed);
            pen->FeedAnimal();
            if (pen->status != hm::StatusAnimal::grow) return state.SkipWithError("a pen would not eat");
            ++pens;
            animals += int(pen->listAnimal.size());
        }
        trees += int(root->GetComponentsInChildren<hm::TreeController>().size());
        storage += int(root->GetComponentsInChildren<hm::StorageHouse>().size());
    }
    if (pens < 2 || trees < 3 || storage < 1)
        return state.SkipWithError("the farm lacks its pens, trees or storage");
    FrameTimes times;
    for (auto _ : state) {
        walk.BeforeFrame();
        const Clock::time_point start = Clock::now();
        world.Step(kStep);
        times.Add(Clock::now() - start);
        walk.AfterFrame();
    }
    times.Report(state);
    state.counters["pens"] = pens;
    state.counters["animals"] = animals;
    state.counters["trees"] = trees;
}
BENCHMARK(BM_FarmLogicFrameWithWanderingPens)->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// True once the loading screen has closed and the farm is what the player sees.
bool LoadingClosed() {
    hm::GameObject* loading = hm::GameObject::Find("UILoading");
    if (!loading) return true;
    const hm::CanvasGroup* group = loading->GetComponent<hm::CanvasGroup>();
    return !loading->activeInHierarchy() || (group && !group->blocksRaycasts && group->alpha <= 0.f);
}

// Seeds the game's random streams while alive, so the animals and customers of a run stand where
// they stood in the last one and the pictures of the two compare.
struct SeededRandom {
    SeededRandom() { hm::GameRandom::Seed(1); }
    ~SeededRandom() { hm::GameRandom::Seed(std::nullopt); }
};

// Milliseconds of one stage of each frame, for its median.
class StageTimes {
public:
    void Add(const hm::RenderStats& s) {
        uiBuild_.push_back(s.overlayPrepareMs);
        shadow_.push_back(s.shadowMs);
        camera_.push_back(s.cameraMs);
        overlay_.push_back(s.overlayMs);
        shadowCpu_.push_back(s.shadowCpuMs);
        cameraCpu_.push_back(s.cameraCpuMs);
        overlayCpu_.push_back(s.overlayCpuMs);
        shadowMain_.push_back(s.shadowMainCpuMs);
        cameraMain_.push_back(s.cameraMainCpuMs);
        overlayMain_.push_back(s.overlayMainCpuMs);
    }
    void Report(benchmark::State& state) {
        state.counters["ui_build_ms"] = Median(uiBuild_);
        state.counters["shadow_ms"] = Median(shadow_);
        state.counters["camera_ms"] = Median(camera_);
        state.counters["ui_draw_ms"] = Median(overlay_);
        state.counters["shadow_cpu_ms"] = Median(shadowCpu_);
        state.counters["camera_cpu_ms"] = Median(cameraCpu_);
        state.counters["ui_draw_cpu_ms"] = Median(overlayCpu_);
        state.counters["shadow_main_ms"] = Median(shadowMain_);
        state.counters["camera_main_ms"] = Median(cameraMain_);
        state.counters["ui_draw_main_ms"] = Median(overlayMain_);
    }

private:
    static double Median(std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    std::vector<double> uiBuild_, shadow_, camera_, overlay_, shadowCpu_, cameraCpu_, overlayCpu_,
        shadowMain_, cameraMain_, overlayMain_;
};

// The whole farm, every plot bought, as the game draws it in a 540 × 960 offscreen window: the logic step,
// the frame and the swap, timed from the start of one frame to the start of the next (the renderer keeps at
// most one frame queued, so this is what the game's loop pays). The loading screen is stepped past first.
// Fixed iterations keep the run to one GL context, the process's first, as in the game (later contexts of a
// process draw measurably faster). After the timed frames, more frames are drawn with a finish after each
// stage for the time by stage. With HM_FARM_PICTURE set, the first frame after loading is written
// there as a PNG.
void BM_FarmRenderedFrame(benchmark::State& state) {
    hm::bench::OffscreenView view;
    if (!view.Open(state)) return;
    auto& [window, renderer, frame] = view;
    auto drawFrame = [&](hm::World& world) {
        world.Step(kStep);
        renderer->Render(frame);
        window->Present();
    };
    {
        const SeededRandom seeded;
        hm::World world;
        if (!hm::bench::BootToFarm(state, world)) return;
        state.counters["plots_bought"] = hm::bench::BuyEveryPlot(world);
        // Through the loading screen as the game draws it, then a second for the interface's
        // entrance and the driver's first use of each shader variant.
        for (int i = 0; i < 60 * 10 && !LoadingClosed(); ++i) drawFrame(world);
        if (!LoadingClosed()) return state.SkipWithError("the loading screen did not close");
        for (int i = 0; i < 60; ++i) drawFrame(world);
        glFinish();
        // The same frame every run, for before/after pictures of a renderer change.
        if (const char* picture = std::getenv("HM_FARM_PICTURE")) {
            std::string error;
            if (!renderer->SaveScreenPng(picture, frame.width, frame.height, &error))
                return state.SkipWithError(error.c_str());
        }

        Walk walk;
        if (!walk.hasFarmer()) return state.SkipWithError("the farm has no farmer");
        FrameTimes times;
        const double cpuStart = ProcessCpuSeconds();
        const uint64_t populatedStart = hm::UiRenderer::Instance().populatedCount();
        Clock::time_point last = Clock::now();
        for (auto _ : state) {
            walk.BeforeFrame();
            drawFrame(world);
            const Clock::time_point now = Clock::now();
            times.Add(now - last);
            last = now;
            walk.AfterFrame();
        }
        glFinish();
        // Every thread's CPU time (the rasteriser's included) per frame: what a frame costs the
        // machine, and less swayed than wall time by other work on it.
        state.counters["cpu_ms_all_threads"] =
            (ProcessCpuSeconds() - cpuStart) * 1000.0 / double(state.iterations());
        // Interface graphics and labels populated anew per frame; the rest were reused.
        state.counters["ui_populated"] =
            double(hm::UiRenderer::Instance().populatedCount() - populatedStart) / double(state.iterations());
        times.Report(state);
        state.counters["walk_mps"] = walk.speed(long(state.iterations()));
        state.counters["drawCalls"] = renderer->stats().drawCalls;
        state.counters["ui_draw_calls"] = hm::UiRenderer::Instance().lastDrawCalls();
        state.counters["drawn"] = renderer->stats().drawn;
        state.counters["objects"] = renderer->stats().objects;
        state.counters["shadow_tris"] = double(renderer->stats().shadowTriangles);
        state.counters["camera_tris"] = double(renderer->stats().cameraTriangles);

        StageTimes stages;
        renderer->SetTimeStages(true);
        for (int i = 0; i < 120; ++i) {
            walk.BeforeFrame();
            drawFrame(world);
            stages.Add(renderer->stats());
            walk.AfterFrame();
        }
        renderer->SetTimeStages(false);
        stages.Report(state);
    }  // the game's objects go before the renderer and its context
}
BENCHMARK(BM_FarmRenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// The farm's interface mesh as the renderer builds it each frame while the farmer walks (so the
// camera, and every world label with it, moves), against a build from scratch of the same frame:
// the medians in microseconds, and the graphics and labels populated per frame.
void BM_FarmUiMesh(benchmark::State& state) {
    hm::Screen::Set(540, 960);
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    hm::bench::BuyEveryPlot(world);
    for (int i = 0; i < 60 * 10 && !LoadingClosed(); ++i) world.Step(kStep);
    if (!LoadingClosed()) return state.SkipWithError("the loading screen did not close");
    world.RunFor(1.f, kStep);
    Walk walk;
    if (!walk.hasFarmer()) return state.SkipWithError("the farm has no farmer");
    hm::UiMeshCache cache;
    cache.Build();
    const uint64_t populated = cache.populated();
    hm::UiMesh fresh;
    std::vector<double> cached, rebuilt;
    for (auto _ : state) {
        walk.BeforeFrame();
        world.Step(kStep);
        walk.AfterFrame();
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(cache.Build().vertices.data());
        cached.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        start = Clock::now();
        hm::UiRenderer::BuildMesh(fresh);
        rebuilt.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["cached_us"] = median(cached);
    state.counters["fresh_us"] = median(rebuilt);
    state.counters["quads"] = double(fresh.quadCount());
    state.counters["populated_per_frame"] =
        double(cache.populated() - populated) / double(state.iterations());
    state.counters["walk_mps"] = walk.speed(long(state.iterations()));
}
BENCHMARK(BM_FarmUiMesh)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The farm drawn as in BM_FarmRenderedFrame while the farmer harvests a cell every tenth of a
// second (ten product bursts, stars, product icons and counts in the air), against the same
// frames with no effects, in one GL context: 300 plain frames, 300 with the harvest, then 300
// plain again (the first 150 of those, while the last effects finish, counted as neither), each
// timed on its own. The counters are the medians of the plain and the harvest frames.
void BM_FarmRenderedHarvestBurst(benchmark::State& state) {
    hm::bench::OffscreenView view;
    if (!view.Open(state)) return;
    auto& [window, renderer, frame] = view;
    {
        hm::World world;
        if (!hm::bench::BootToFarm(state, world)) return;
        auto drawFrame = [&] {
            world.Step(kStep);
            renderer->Render(frame);
            window->Present();
        };
        for (int i = 0; i < 60 * 10 && !LoadingClosed(); ++i) drawFrame();
        if (!LoadingClosed()) return state.SkipWithError("the loading screen did not close");
        for (int i = 0; i < 60; ++i) drawFrame();
        hm::EffectManager* fx = hm::EffectManager::instance.Get();
        hm::GameObject* tutorial = hm::GameObject::Find("TutField");
        const hm::FieldController* field = tutorial ? tutorial->GetComponent<hm::FieldController>() : nullptr;
        if (!fx || !field || field->ListItemOnField.empty())
            return state.SkipWithError("no effects or no field");
        glFinish();

        std::vector<double> plain, effects;
        long n = 0;
        for (auto _ : state) {
            const bool harvest = n >= 300 && n < 600;
            const bool settling = n >= 600 && n < 750;
            if (harvest && n % 6 == 0) {
                const auto& cells = field->ListItemOnField;
                if (hm::ItemOnField* cell = cells[size_t(n / 6) % cells.size()].Get())
                    fx->SpawnFxProduct(field->idProduct, cell->transform());
            }
            const Clock::time_point start = Clock::now();
            drawFrame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!settling) (harvest ? effects : plain).push_back(ms);
            ++n;
        }
        glFinish();
        auto median = [](std::vector<double>& v) {
            if (v.empty()) return 0.0;
            std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        state.counters["p50_plain_ms"] = median(plain);
        state.counters["p50_harvest_ms"] = median(effects);
    }
}
BENCHMARK(BM_FarmRenderedHarvestBurst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(900);

// Notes the game time when the loading screen has closed, and ends the game's run a frame later,
// once the first frame of the farm has been drawn.
class PlayableWatch : public hm::WorldSystem {
public:
    void EndFrame() override {
        if (gameSeconds >= 0.0) {
            hm::App::Quit();
            return;
        }
        if (!hm::GameObject::Find("UILoading") || !LoadingClosed()) return;
        gameSeconds = hm::Time::unscaledTime();
        closedAt = Clock::now();
    }
    double gameSeconds = -1.0;
    Clock::time_point closedAt;
};

// Start to a playable farm as in the game: the game's own loop in a 540 × 960 window (SDL's
// offscreen driver standing in for the display), paced in real time, from before its window
// is made to the end of the first frame that shows the farm. waits_s is the game time that
// took, which is the boot's and the loading screen's own waits; extra_ms is what the machine
// added on top of them (window and renderer, scene building, shader compiles, long frames).
void BM_StartToPlayableFarm(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    double waits = 0, extra = 0, firstFarmFrame = 0;
    for (auto _ : state) {
        hm::World world;
        if (!hm::bench::InstallGame(state, world)) return;
        PlayableWatch& watch = world.AddSystem<PlayableWatch>();
        hm::AppOptions app;
        app.width = 540;
        app.height = 960;
        app.seconds = 20.f;
        const Clock::time_point start = Clock::now();
        if (hm::App::Run(world, app) != 0) return state.SkipWithError("the game's window could not be made");
        if (watch.gameSeconds < 0.0) return state.SkipWithError("the loading screen did not close");
        // Up to the end of the frame after the close: that frame drew the farm for the first time.
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        waits += watch.gameSeconds;
        extra += wall - watch.gameSeconds;
        firstFarmFrame += std::chrono::duration<double>(Clock::now() - watch.closedAt).count();
    }
    const double n = double(state.iterations());
    state.counters["waits_s"] = waits / n;
    state.counters["extra_ms"] = extra * 1000.0 / n;
    state.counters["first_farm_frame_ms"] = firstFarmFrame * 1000.0 / n;
}
BENCHMARK(BM_StartToPlayableFarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
