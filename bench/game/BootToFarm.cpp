/*
 * Shared setup for the game benchmarks: opening a view, installing the game, booting it to the
 * farm, and reading its state and memory. Booting builds on installing, and buying plots needs the
 * farm scene that booting loads. Setup failures are reported by skipping the benchmark, so a
 * caller that gets false has only to return.
 */
#include "bench/game/BootToFarm.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/StartupPages.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/UnlockItem.h"
#include "game/prefabs/CoreScenes.h"

namespace hm::bench {

bool OffscreenView::Open(benchmark::State& state) {
    WindowOptions wo;
    wo.offscreen = true;
    wo.width = 540;
    wo.height = 960;
    wo.vsync = false;
    std::string error;
    window = Window::Create(wo, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return false;
    }
    renderer = std::make_unique<Renderer>(window->isEs());
    StartupPages::Release();  // as the game does once its renderer is up
    if (!renderer->ok()) {
        state.SkipWithError(renderer->error().c_str());
        return false;
    }
    frame = {window->drawableWidth(), window->drawableHeight(), window->dpiScale()};
    return true;
}

bool InstallGame(benchmark::State& state, World& world, bool silentAudio) {
    Input::Reset();
    GameOptions options;
    options.memoryStore = true;
    options.silentAudio = silentAudio;
    std::ostringstream errors;
    // Qualified to name the game's own installer, not this function of the same name.
    if (hm::InstallGame(world, options, errors)) return true;
    state.SkipWithError(errors.str().c_str());
    return false;
}

bool BootToFarm(benchmark::State& state, World& world, bool silentAudio) {
    if (!InstallGame(state, world, silentAudio)) return false;
    const bool loaded = world.RunUntil(
        [&] {
            // The scene may not exist yet in early steps, so null counts as not loaded. The wait
            // is capped at 5 s of game time, about 300 steps.
            Scene* farm = world.GetSceneByBuildIndex(CoreScenes::kFarm);
            return farm && farm->isLoaded();
        },
        5.f, 1.f / 60.f);
    if (!loaded) state.SkipWithError("the farm scene did not load");
    return loaded;
}

int BuyEveryPlot(World& world) {
    Scene* farm = world.GetSceneByBuildIndex(CoreScenes::kFarm);
    if (!farm) return 0;
    int plots = 0;
    for (GameObject* root : farm->GetRootGameObjects())
        for (UnlockItem* plot : root->GetComponentsInChildren<UnlockItem>(true)) {
            // The purchase is saved under the object's name before the plot is told to check its
            // lock.
            PlayerPrefSave::UnlockItem(plot->gameObject()->name);
            plot->CheckUnlock();
            ++plots;
        }
    // Counts the plots visited, including ones that were already unlocked.
    return plots;
}

bool LoadingClosed() {
    GameObject* loading = GameObject::Find("UILoading");
    if (!loading) return true;
    const CanvasGroup* group = loading->GetComponent<CanvasGroup>();
    // A screen that is still active counts as closed once its group is fully transparent and lets
    // clicks through. Without a group, only being inactive counts.
    return !loading->activeInHierarchy() || (group && !group->blocksRaycasts && group->alpha <= 0.f);
}

std::pair<long, long> PeakAndResidentKB() {
    std::ifstream status("/proc/self/status");
    // Either value stays -1 if its line is not found, as where /proc does not exist.
    long peak = -1, now = -1;
    for (std::string line; std::getline(status, line);) {
        // rfind from position 0 is a prefix test. substr(6) drops the six-character label, and
        // stol skips the blanks and stops before the unit: "VmRSS:  1234 kB" gives 1234.
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
        if (line.rfind("VmRSS:", 0) == 0) now = std::stol(line.substr(6));
    }
    return {peak, now};
}

}  // namespace hm::bench
