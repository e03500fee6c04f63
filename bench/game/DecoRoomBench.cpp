#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "bench/game/BootToFarm.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/deco/UIDecoController.h"
#include "game/prefabs/CoreScenes.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
constexpr std::chrono::nanoseconds kFrame(16'666'667);

hm::UILoading* LoadingScreen(hm::World& world) {
    for (hm::Scene* scene : world.LoadedScenes())
        for (hm::GameObject* root : scene->GetRootGameObjects())
            if (hm::UILoading* loading = root->GetComponentInChildren<hm::UILoading>()) return loading;
    return nullptr;
}

bool Covering(const hm::UILoading* loading) {
    return loading && loading->popup && loading->popup->IsShown();
}

// Steps at 60 Hz in real time, as the windowed game paces its frames, from start() until the
// loading screen has come up and gone again; the wall time that took, or a negative one when it
// did not end within maxSeconds. longestFrame gets the longest frame's own work.
template <class Start>
double PacedLeg(hm::World& world, Start start, double& longestFrame, float maxSeconds = 12.f) {
    hm::UILoading* loading = LoadingScreen(world);
    const auto begin = Clock::now();
    start();
    bool seen = false;
    for (int frame = 1; frame <= int(maxSeconds * 60.f); ++frame) {
        const auto before = Clock::now();
        world.Step(kStep);
        const auto after = Clock::now();
        longestFrame = std::max(longestFrame, std::chrono::duration<double>(after - before).count());
        seen |= Covering(loading);
        if (seen && !Covering(loading)) return std::chrono::duration<double>(after - begin).count();
        std::this_thread::sleep_until(begin + frame * kFrame);
    }
    return -1.;
}

// Farm → rooms → farm behind the loading screen, in real time at 60 Hz, each way against the
// loading screen shown over no load at all (its own minimum: the count to 100 in steps of at
// least 0.02 s, each ending on a frame). The legs must stay within 150 ms of it.
void BM_RoomRoundTripWallTime(benchmark::State& state) {
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    hm::PlayerPrefSave::SetIdMissionCurrent(9);
    world.RunFor(4.f, kStep);  // the first loading screen
    double longest = 0.;
    const double minimum = PacedLeg(
        world,
        [] {
            hm::Observer::EventDispatcherExtension::PostEvent<hm::EventID::OnShowLoading>(
                nullptr, hm::MessageUILoading{.isShow = true});
            hm::Observer::EventDispatcherExtension::PostEvent<hm::EventID::OnShowLoading>(
                nullptr, hm::MessageUILoading{.isShow = false});
        },
        longest);
    if (minimum < 0.) return state.SkipWithError("the loading screen alone did not close");
    double toRoom = 0., toFarm = 0., worst = 0.;
    longest = 0.;
    for (auto _ : state) {
        const double in = PacedLeg(
            world, [] { hm::GameStateManager::SceneDecoRoom(nullptr); }, longest);
        const double out = PacedLeg(
            world,
            [] {
                if (auto* screen = hm::DecoHouse::UIDecoController::instance.Get()) screen->BackToFarm();
            },
            longest);
        if (in < 0. || out < 0.) return state.SkipWithError("a leg's loading screen did not close");
        state.SetIterationTime(in + out);
        toRoom += in;
        toFarm += out;
        worst = std::max({worst, in - minimum, out - minimum});
    }
    const double n = double(state.iterations());
    state.counters["loading_min_ms"] = minimum * 1e3;
    state.counters["to_room_ms"] = toRoom / n * 1e3;
    state.counters["to_farm_ms"] = toFarm / n * 1e3;
    state.counters["worst_over_min_ms"] = worst * 1e3;
    state.counters["longest_frame_ms"] = longest * 1e3;
}
BENCHMARK(BM_RoomRoundTripWallTime)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

bool RoundTrip(hm::World& world) {
    auto loaded = [&](int index) {
        return world.RunUntil(
            [&] {
                const hm::Scene* s = world.GetSceneByBuildIndex(index);
                return s && s->isLoaded() && !Covering(LoadingScreen(world));
            },
            10.f, kStep);
    };
    hm::GameStateManager::SceneDecoRoom(nullptr);
    if (!loaded(hm::CoreScenes::kDecorRoom)) return false;
    hm::DecoHouse::UIDecoController* screen = hm::DecoHouse::UIDecoController::instance.Get();
    if (!screen) return false;
    // Look through a room's list each visit, as a player does.
    screen->BtnSelectDeco(2);
    screen->BtnSelectDeco(0);
    screen->BackToFarm();
    return loaded(hm::CoreScenes::kFarm);
}

// Peak memory after ten round trips against after one, stepped as fast as the machine goes.
void BM_RoomRoundTripMemory(benchmark::State& state) {
    hm::World world;
    if (!hm::bench::BootToFarm(state, world)) return;
    hm::PlayerPrefSave::SetIdMissionCurrent(9);
    // Two rooms furnished, so every visit drops their models in again.
    hm::PlayerPrefSave::UnlockDeco(0, 0);
    hm::PlayerPrefSave::SetDecoCurrent(0, 0);
    hm::PlayerPrefSave::UnlockDeco(2, 2);
    hm::PlayerPrefSave::SetDecoCurrent(2, 2);
    world.RunFor(4.f, kStep);
    for (auto _ : state) {
        if (!RoundTrip(world)) return state.SkipWithError("a round trip did not finish");
        const auto [peakAfterOne, rssAfterOne] = hm::bench::PeakAndResidentKB();
        for (int i = 1; i < 10; ++i)
            if (!RoundTrip(world)) return state.SkipWithError("a round trip did not finish");
        const auto [peakAfterTen, rssAfterTen] = hm::bench::PeakAndResidentKB();
        state.counters["peak_after_1_kB"] = double(peakAfterOne);
        state.counters["peak_after_10_kB"] = double(peakAfterTen);
        state.counters["peak_growth_kB"] = double(peakAfterTen - peakAfterOne);
        state.counters["rss_growth_kB"] = double(rssAfterTen - rssAfterOne);
    }
}
BENCHMARK(BM_RoomRoundTripMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
