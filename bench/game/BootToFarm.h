#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace hm {
class World;
}

namespace hm::bench {

// The game's default 540 × 960 portrait window, offscreen and unpaced, with its renderer.
struct OffscreenView {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    FrameInfo frame;

    // False, with the benchmark skipped for the reason, when the window or renderer cannot be made.
    bool Open(benchmark::State& state);
};

// Installs the game in world on an in-memory save, its input reset, as a run from the command line
// does (silentAudio false opens a sound device); on failure the benchmark is skipped with the
// messages and false comes back.
bool InstallGame(benchmark::State& state, World& world, bool silentAudio = true);

// Boots the game headless in world (in-memory save) and steps at 60 Hz until the farm scene has
// loaded; on failure the benchmark is skipped with the reason and false comes back. With
// silentAudio false the game opens a sound device as a windowed run does.
bool BootToFarm(benchmark::State& state, World& world, bool silentAudio = true);

// Buys every unlock plot of the loaded farm, so the whole farm stands: each revealed object is
// shown (and starts) as on a farm where everything has been bought. Returns how many plots.
int BuyEveryPlot(World& world);

// True once the loading screen has closed (or when there is none).
bool LoadingClosed();

// The process's peak and current resident memory, in kB, from the kernel's account.
std::pair<long, long> PeakAndResidentKB();

}  // namespace hm::bench
