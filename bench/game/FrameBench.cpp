#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/core/GameBootstrap.h"
#include "game/prefabs/CoreScenes.h"
#include "game/prefabs/FarmerPrefab.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
// The farmer turns round every two seconds of walking, so he keeps walking rather than
// standing against a fence for most of the run.
constexpr int kFramesPerLeg = 120;

// Boots the game headless in world and steps until the farm is loaded.
bool BootToFarm(benchmark::State& state, hm::World& world) {
    hm::Input::Reset();
    hm::GameOptions options;
    options.memoryStore = true;
    std::ostringstream errors;
    if (!hm::InstallGame(world, options, errors)) {
        state.SkipWithError(errors.str().c_str());
        return false;
    }
    const bool loaded = world.RunUntil(
        [&] {
            hm::Scene* farm = world.GetSceneByBuildIndex(hm::CoreScenes::kFarm);
            return farm && farm->isLoaded();
        },
        5.f, kStep);
    if (!loaded) {
        state.SkipWithError("the farm scene did not load");
        return false;
    }
    return true;
}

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

// One frame of the farm's game logic (every component, triggers, tweens, routines), no drawing.
void BM_FarmLogicFrame(benchmark::State& state) {
    hm::World world;
    if (!BootToFarm(state, world)) return;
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

// The same frame drawn into a 540 × 960 offscreen window, timed to completion (glFinish waits
// for the software rasteriser's threads).
void BM_FarmRenderedFrame(benchmark::State& state) {
    hm::WindowOptions wo;
    wo.offscreen = true;
    wo.width = 540;
    wo.height = 960;
    wo.vsync = false;
    std::string error;
    std::unique_ptr<hm::Window> window = hm::Window::Create(wo, &error);
    if (!window) return state.SkipWithError(error.c_str());
    auto renderer = std::make_unique<hm::Renderer>(window->isEs());
    if (!renderer->ok()) return state.SkipWithError(renderer->error().c_str());
    const hm::FrameInfo frame{window->drawableWidth(), window->drawableHeight(), window->dpiScale()};
    {
        hm::World world;
        if (!BootToFarm(state, world)) return;
        Walk walk;
        if (!walk.hasFarmer()) return state.SkipWithError("the farm has no farmer");
        world.Step(kStep);
        renderer->Render(frame);  // the driver compiles its shader variants on first use
        glFinish();
        FrameTimes times;
        for (auto _ : state) {
            walk.BeforeFrame();
            const Clock::time_point start = Clock::now();
            world.Step(kStep);
            renderer->Render(frame);
            glFinish();
            times.Add(Clock::now() - start);
            walk.AfterFrame();
        }
        times.Report(state);
        state.counters["walk_mps"] = walk.speed(long(state.iterations()));
        state.counters["drawCalls"] = renderer->stats().drawCalls;
    }  // the game's objects go before the renderer and its context
}
BENCHMARK(BM_FarmRenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
