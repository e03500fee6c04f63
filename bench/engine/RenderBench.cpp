/*
 * Times complete frames, simulation step plus drawing, against an offscreen window. Each benchmark
 * opens the window, fills a world with its scene, and hands both to one shared loop, which runs an
 * untimed frame before the measured ones. If the window can't be made, the benchmark is skipped
 * with the window's error text and no world is built.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/engine-gallery/Gallery.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

// Frames are timed to completion: glFinish waits for the software rasteriser's threads.
struct Offscreen {
    // Declared before renderer so that it is destroyed after it; the renderer goes while its
    // window still exists.
    std::unique_ptr<hm::Window> window;
    std::unique_ptr<hm::Renderer> renderer;
    std::string error;

    explicit Offscreen(int w, int h) {
        hm::WindowOptions o;
        o.offscreen = true;
        o.width = w;
        o.height = h;
        window = hm::Window::Create(o, &error);
        // renderer stays null when the window could not be made. Frame() dereferences both, so
        // callers test window first.
        if (window) renderer = std::make_unique<hm::Renderer>(window->isEs());
    }
    void Frame() {
        renderer->Render({window->drawableWidth(), window->drawableHeight(), 1.f});
        glFinish();
    }
};

void RunFrames(benchmark::State& state, hm::World& world, Offscreen& gl) {
    world.Step(1.f / 60.f);
    gl.Frame();  // the driver compiles its shader variants on first use
    for (auto _ : state) {
        world.Step(1.f / 60.f);
        gl.Frame();
    }
    state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
}

// The engine gallery (every primitive, sprites, particles) at the window's opening size.
void BM_Render_Gallery(benchmark::State& state) {
    Offscreen gl(540, 960);
    if (!gl.window) return state.SkipWithError(gl.error.c_str());
    hm::World world;
    BuildGalleryScene(world);
    RunFrames(state, world, gl);
}
// Wall time is the measure because CPU time of the benchmark's own thread would miss work done on
// the rasteriser's threads.
BENCHMARK(BM_Render_Gallery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// 500 lit objects of five shapes casting shadows on a ground plane; with the argument 0 every
// object has its own material (nothing can be instanced), with 1 each shape shares one.
void BM_Render_500LitObjects(benchmark::State& state) {
    bool shared = state.range(0) != 0;
    // Declared before the world, so the world and its meshes are destroyed while the window and
    // renderer still exist.
    Offscreen gl(540, 960);
    if (!gl.window) return state.SkipWithError(gl.error.c_str());
    hm::World world;
    hm::World::BuildScope build(world);
    hm::GameObject* sun = hm::GameObject::Create("Sun");
    sun->AddComponent<hm::Light>();
    sun->transform()->SetEulerAngles({50.f, 35.f, 0.f});
    hm::GameObject::Create("Ground")->AddComponent<hm::MeshRenderer>(hm::Primitives::Plane({60.f, 60.f}),
                                                                     nullptr);
    std::shared_ptr<hm::Mesh> shapes[] = {
        hm::Primitives::Box(glm::vec3(0.8f), {0.9f, 0.7f, 0.3f, 1.f}),
        hm::Primitives::Sphere(0.45f, {0.9f, 0.5f, 0.3f, 1.f}),
        hm::Primitives::Cylinder(0.4f, 0.9f, {0.4f, 0.7f, 0.9f, 1.f}),
        hm::Primitives::Cone(0.45f, 0.9f, {0.5f, 0.8f, 0.4f, 1.f}),
        hm::Primitives::RoundedBox(glm::vec3(0.8f), 0.15f, {0.9f, 0.9f, 0.8f, 1.f}),
    };
    std::shared_ptr<hm::Material> materials[5];
    // The same white as the per-object materials below, so the two arguments differ in sharing and
    // not in colour.
    for (auto& m : materials) m = hm::Material::Create(glm::vec4(1.f));
    for (int i = 0; i < 500; ++i) {
        hm::GameObject* go = hm::GameObject::Create("Thing");
        // Shapes repeat every five objects: object 7 gets shape 2, the cylinder, and when shared
        // also materials[2].
        go->AddComponent<hm::MeshRenderer>(shapes[i % 5],
                                           shared ? materials[i % 5] : hm::Material::Create(glm::vec4(1.f)));
        // A grid of 25 columns by 20 rows, the row coming from integer division. Object 0 stands
        // at x -12, z -8; object 499 is column 24, row 19, at x 12, z 14.8.
        go->transform()->SetPosition({float(i % 25) - 12.f, 0.45f, float(i / 25) * 1.2f - 8.f});
    }
    hm::GameObject* cam = hm::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<hm::Camera>();
    cam->transform()->SetPosition({0.f, 14.f, -16.f});
    cam->transform()->LookAt({0.f, 0.f, 2.f});
    // Closed before RunFrames, so no frame is stepped while the build scope is open.
    build.Close();
    RunFrames(state, world, gl);
}
BENCHMARK(BM_Render_500LitObjects)
    ->ArgName("shared")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
