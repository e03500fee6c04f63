#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiMeshCache.h"
#include "engine/ui/UiRenderer.h"

namespace {

namespace Ui = hm::UiFactory;

// The engine has no palette of its own; any two colours do for timing.
constexpr glm::vec4 kLabel{0.3f, 0.2f, 0.1f, 1.f};
constexpr glm::vec4 kButton{0.4f, 0.7f, 0.3f, 1.f};

// A busy screen: a HUD of counters and a storage list of 40 rows, each with an icon, two labels
// and a button (about 250 elements, 200 of them drawn).
hm::Canvas* BuildScreen() {
    hm::Canvas* canvas = Ui::CreateCanvas("Canvas");
    for (int i = 0; i < 4; ++i) {
        hm::Image* pill = Ui::CreatePanel("Counter", canvas->transform(), {0.f, 1.f}, {250.f, 90.f},
                                          {40.f + 260.f * float(i), -40.f});
        Ui::CreateText("Amount", pill->transform(), {0.5f, 0.5f}, {200.f, 80.f}, "12.5K", 50.f);
    }
    hm::ScrollRect* list = Ui::CreateScrollList("List", canvas->transform(), {0.5f, 0.5f}, {900.f, 1200.f});
    for (int i = 0; i < 40; ++i) {
        hm::Image* row = Ui::CreatePanel("Row", list->content->transform(), {0.5f, 1.f}, {900.f, 120.f});
        hm::Image* icon = Ui::CreateImage("Icon", row->transform(), {0.f, 0.5f}, {90.f, 90.f}, {60.f, 0.f});
        icon->sprite = hm::Sprite::Icon(U'🌾');
        Ui::CreateText("Name", row->transform(), {0.5f, 0.5f}, {300.f, 60.f},
                       "Thu hoạch " + std::to_string(i), 40.f);
        Ui::CreateText("Count", row->transform(), {1.f, 0.5f}, {120.f, 60.f}, std::to_string(i * 7), 44.f,
                       kLabel, {-220.f, 0.f});
        Ui::CreateButton("Sell", row->transform(), {1.f, 0.5f}, {140.f, 80.f}, "Sell", kButton, {-80.f, 0.f});
    }
    return canvas;
}

// Building one frame's interface mesh on the CPU (layout cached, as in a steady frame).
void BM_UiBuildMesh_StorageScreen(benchmark::State& state) {
    hm::World world;
    BuildScreen();
    world.Step(1.f / 60.f);
    hm::UiMesh mesh;
    for (auto _ : state) {
        hm::UiRenderer::BuildMesh(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["quads"] = double(mesh.quadCount());
}
BENCHMARK(BM_UiBuildMesh_StorageScreen);

// The same mesh built frame after frame as the renderer builds it: with nothing changed (every
// graphic's quads copied from the last frame), or with one counter's text changing every frame.
void BM_UiMeshCache_StorageScreen(benchmark::State& state) {
    hm::World world;
    BuildScreen();
    world.Step(1.f / 60.f);
    hm::Text* counter = hm::GameObject::Find("Amount")->GetComponent<hm::Text>();
    const bool counting = state.range(0) != 0;
    hm::UiMeshCache cache;
    cache.Build();
    const uint64_t populated = cache.populated();
    int n = 0;
    for (auto _ : state) {
        if (counting) counter->text = std::to_string(++n % 1000);
        benchmark::DoNotOptimize(cache.Build().vertices.data());
    }
    state.counters["quads"] = double(cache.mesh().quadCount());
    state.counters["populated_per_frame"] =
        double(cache.populated() - populated) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_UiMeshCache_StorageScreen)->ArgName("counting")->Arg(0)->Arg(1);

// The interface's layout pass over the same screen with nothing changed.
void BM_UiLayout_StorageScreen(benchmark::State& state) {
    hm::World world;
    BuildScreen();
    world.Step(1.f / 60.f);
    hm::EventSystem* es = hm::EventSystem::current();
    for (auto _ : state) es->UpdateLayouts();
}
BENCHMARK(BM_UiLayout_StorageScreen);

// A whole frame with the interface's layout pass and a pointer moving over the list.
void BM_UiFrame_StorageScreenWithPointer(benchmark::State& state) {
    hm::World world;
    BuildScreen();
    world.Step(1.f / 60.f);
    hm::Input::Reset();
    hm::Input::InjectPointer(hm::PointerPhase::Down, {270.f, 480.f});
    float y = 480.f;
    for (auto _ : state) {
        y = y > 700.f ? 300.f : y + 3.f;
        hm::Input::InjectPointer(hm::PointerPhase::Move, {270.f, y});
        world.Step(1.f / 60.f);
    }
    hm::Input::Reset();
}
BENCHMARK(BM_UiFrame_StorageScreenWithPointer);

// The topmost element under a point, on the same screen.
void BM_UiRaycast_StorageScreen(benchmark::State& state) {
    hm::World world;
    BuildScreen();
    world.Step(1.f / 60.f);
    hm::EventSystem* es = hm::EventSystem::current();
    for (auto _ : state) benchmark::DoNotOptimize(es->Raycast({270.f, 480.f}).object);
}
BENCHMARK(BM_UiRaycast_StorageScreen);

// Laying out a two-line rich-text label (glyphs already in the atlas).
void BM_TextLayout_RichLabel(benchmark::State& state) {
    hm::TextLayoutSettings s;
    s.box = {600.f, 200.f};
    s.fontSize = 40.f;
    const std::string text = "Harvest <b>ripe</b> wheat for <color=#D08A00>+25</color> gold. Thu hoạch ngay!";
    hm::TextLayout::Layout(text, s);
    for (auto _ : state) benchmark::DoNotOptimize(hm::TextLayout::Layout(text, s).glyphs.data());
}
BENCHMARK(BM_TextLayout_RichLabel);

}  // namespace
