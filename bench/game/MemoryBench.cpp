#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/game/BootToFarm.h"
#include "engine/app/HeapTrim.h"
#include "engine/core/World.h"
#include "engine/render/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UiAssets.h"
#include "game/core/PlayerPrefSave.h"

namespace {

constexpr float kStep = 1.f / 60.f;

// Where the resident memory is now, in kB, by kind of mapping: the compiler library the software
// rasteriser builds its shaders with, the GL driver, the other libraries (the game's own code
// among them), the C heap's main arena, executable anonymous memory (the shaders the rasteriser
// compiled) and the rest of the anonymous memory (malloc's other arenas and large blocks, the
// driver's buffers and textures, thread stacks).
std::map<std::string, long> ResidentByMapping() {
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> kB;
    std::string kind;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind("Rss:", 0) == 0) {
            kB[kind] += std::stol(line.substr(4));
            continue;
        }
        // A mapping's header: address range, permissions, offset, device, inode, path.
        std::istringstream header(line);
        std::string range, perms, offset, device, inode, path;
        if (!(header >> range >> perms >> offset >> device >> inode) || range.find('-') == std::string::npos)
            continue;
        std::getline(header >> std::ws, path);
        if (path.find("libLLVM") != std::string::npos)
            kind = "llvm_kB";
        else if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos ||
                 path.find("libGL") != std::string::npos || path.find("libEGL") != std::string::npos ||
                 path.find("libglapi") != std::string::npos)
            kind = "driver_libs_kB";
        else if (path == "[heap]")
            kind = "main_heap_kB";
        else if (path.empty() || path[0] == '[')
            kind = perms.find('x') != std::string::npos ? "jit_code_kB" : "anon_kB";
        else
            kind = "other_files_kB";
    }
    return kB;
}

// What the drawn scene's meshes and textures keep on the CPU side, in kB (the driver holds a
// copy of each as well).
struct SceneCopies {
    double vertexKB = 0, indexKB = 0, textureKB = 0;
};
SceneCopies SceneCpuCopies() {
    std::set<const hm::Mesh*> meshes;
    std::set<const hm::Texture*> textures;
    const hm::RenderRegistry& reg = hm::RenderRegistry::Get();
    for (const hm::MeshRenderer* r : reg.meshRenderers) {
        if (r->mesh) meshes.insert(r->mesh.get());
        if (r->material && r->material->texture) textures.insert(r->material->texture.get());
    }
    for (const hm::SpriteRenderer* s : reg.sprites)
        if (s->texture) textures.insert(s->texture.get());
    SceneCopies kB;
    for (const hm::Mesh* m : meshes) {
        kB.vertexKB += double(m->vertices.capacity() * sizeof(hm::Vertex)) / 1024.0;
        kB.indexKB += double(m->indices.capacity() * sizeof(uint32_t)) / 1024.0;
    }
    for (const hm::Texture* t : textures) kB.textureKB += double(t->pixels().capacity()) / 1024.0;
    return kB;
}

// Peak memory of the game with the whole farm drawn: the tutorial done, every plot bought, ten
// seconds of the farm at 540 × 960 in an offscreen window after the loading screen, with the
// game's own allocator settings; silent (sound:0, as a screenshot run) or playing to a sound
// device (sound:1, SDL's dummy driver unless SDL_AUDIODRIVER names another). The kernel's peak
// counts the whole process, so run one case alone (--benchmark_filter=BM_FarmPeakMemory/sound:0):
// the GL context must be the process's first, as in the game. The counters after the peak split
// the resident memory at the end by kind of mapping and give what the C heap holds in use.
void BM_FarmPeakMemory(benchmark::State& state) {
    hm::HeapTrim::CapArenas();
    const bool sound = state.range(0) != 0;
    if (sound && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        hm::bench::OffscreenView view;
        if (!view.Open(state)) return;
        auto& [window, renderer, frame] = view;
        hm::World world;
        if (!hm::bench::BootToFarm(state, world, !sound)) return;
        hm::PlayerPrefSave::SetIdMissionCurrent(9);
        state.counters["plots_bought"] = hm::bench::BuyEveryPlot(world);
        auto drawFrame = [&] {
            world.Step(kStep);
            renderer->Render(frame);
            window->Present();
        };
        for (int i = 0; i < 60 * 10 && !hm::bench::LoadingClosed(); ++i) drawFrame();
        if (!hm::bench::LoadingClosed()) return state.SkipWithError("the loading screen did not close");
        for (int i = 0; i < 60 * 10; ++i) drawFrame();
        glFinish();

        const auto [peak, resident] = hm::bench::PeakAndResidentKB();
        state.counters["peak_MB"] = double(peak) / 1024.0;
        state.counters["rss_MB"] = double(resident) / 1024.0;
        for (const auto& [kind, kB] : ResidentByMapping()) state.counters[kind] = double(kB);
        const SceneCopies copies = SceneCpuCopies();
        state.counters["mesh_vertices_kB"] = copies.vertexKB;
        state.counters["mesh_indices_kB"] = copies.indexKB;
        state.counters["texture_cpu_kB"] = copies.textureKB;
        hm::UiAssets& ui = hm::UiAssets::Get();
        state.counters["atlases_cpu_kB"] =
            double(ui.distanceAtlas().heldBytes() + ui.iconAtlas().heldBytes()) / 1024.0;
#if defined(__GLIBC__)
        const struct mallinfo2 heap = mallinfo2();
        state.counters["malloc_in_use_kB"] = double(heap.uordblks + heap.hblkhd) / 1024.0;
#endif
    }
}
BENCHMARK(BM_FarmPeakMemory)->ArgName("sound")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
