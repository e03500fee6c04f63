/*
 * Drives the UI mesh cache through a fixed list of scene changes and compares its output with a
 * mesh built from scratch after each one. The scene has two world labels seen by a camera and two
 * canvases, one holding a backdrop and the other a panel with a title, a bar and a list of rows.
 * For each change the test applies it, steps a frame so layout settles, builds, and checks how far
 * the cache's populate counter moved. A second build without a change must leave that counter
 * where it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMeshCache.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/ui/UiFixture.h"

namespace hm::test {
namespace {

using MeshCache = UiTest;
namespace Ui = UiFactory;

// Vertices are compared byte for byte, so even a rounding difference counts as a mismatch. The
// size check must come first, since it keeps memcmp from reading past the end of a shorter buffer.
bool SameMesh(const UiMesh& a, const UiMesh& b) {
    return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(UiVertex)) == 0 &&
           a.opaque() == b.opaque();
}

// Frame after frame the cache populates only the graphics and labels that changed, and what it
// builds is exactly what a build from scratch gives, whatever changed: every kind of change a
// frame can bring, each on its own, with the number of graphics it must populate again.
TEST_F(MeshCache, PopulatesOnlyWhatChangedAndMatchesAFreshBuild) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    eye->transform()->SetPosition({0.f, 5.f, -10.f});
    // Both labels share one name and sit on either side of the camera's axis. Each counts as one
    // populated item in the totals below.
    for (float x : {-2.f, 2.f}) {
        GameObject* post = GameObject::Create("Price");
        post->transform()->SetPosition({x, 0.f, 0.f});
        post->AddComponent<WorldText>()->text = "12";
    }
    Canvas* back = MakeCanvas(0);
    Canvas* front = MakeCanvas(1);
    Image* backdrop = Ui::CreateImage("Backdrop", back->transform(), {0.5f, 0.5f}, {1080.f, 1920.f});
    RectTransform* panel =
        Ui::CreatePanel("Panel", front->transform(), {0.5f, 0.5f}, {800.f, 900.f})->rectTransform();
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Text* title = Ui::CreateText("Title", panel, {0.5f, 1.f}, {700.f, 100.f}, "Storage");
    Image* bar = Ui::CreateImage("Bar", panel, {0.5f, 0.5f}, {600.f, 40.f});
    bar->fillMethod = FillMethod::Horizontal;
    RectTransform* list = Ui::CreateElement("List", panel, {0.5f, 0.f}, {700.f, 400.f});
    list->gameObject()->AddComponent<VerticalLayoutGroup>();
    Image* rows[3];
    for (Image*& row : rows) row = Ui::CreateImage("Row", list, {0.5f, 0.5f}, {700.f, 100.f});
    const int underPanel = 1 + 1 + 1 + 3;  // the panel, title, bar and rows
    // Layout has to run before the first build, or the rows would move afterwards and spoil the
    // baseline count.
    Step();

    UiMeshCache cache;
    cache.Build();
    const uint64_t everything = cache.populated();
    // The total is 9: two labels, the backdrop, and the six graphics in the panel's tree.
    EXPECT_EQ(everything, uint64_t(2 + 1 + underPanel));
    UiMesh fresh;
    struct Change {
        const char* what;
        std::function<void()> apply;
        int populated;
    };
    // The changes accumulate, so each expected count depends on the entries before it and
    // reordering them would break the numbers. The title, for instance, stays disabled once it is
    // switched off, which is why the final screen change expects 8 rather than 9.
    const Change changes[] = {
        {"nothing", [] {}, 0},
        {"a colour",
         [&] {
             backdrop->color = {0.2f, 0.4f, 0.6f, 1.f};
         },
         1},
        {"a tint",
         [&] {
             bar->SetTint({0.5f, 0.5f, 0.5f, 1.f});
         },
         1},
        {"a text", [&] { title->text = "Lager"; }, 1},
        {"a fill", [&] { bar->fillAmount = 0.25f; }, 1},
        {"a sprite", [&] { rows[0]->sprite = Sprite::Shape(SpriteShape::Star); }, 1},
        {"a group's opacity", [&] { group->alpha = 0.5f; }, underPanel},
        {"a move through the Transform",
         [&] { panel->SetLocalPosition(panel->localPosition() + glm::vec3(3.f, 0.f, 0.f)); }, underPanel},
        {"a resize a layout group follows",
         [&] {
             // Growing the middle row also pushes the row below it down, while the row above stays
             // put, so two are populated.
             rows[1]->rectTransform()->SetSizeDelta({700.f, 150.f});
         },
         2},
        {"a row put first", [&] { rows[2]->transform()->SetAsFirstSibling(); }, 3},
        // The rows are now 2, 0, 1: hiding 0 moves 1 up, showing it again moves 1 back.
        {"a hidden row", [&] { rows[0]->gameObject()->SetActive(false); }, 1},
        {"the row shown again", [&] { rows[0]->gameObject()->SetActive(true); }, 2},
        {"a disabled graphic", [&] { title->SetEnabled(false); }, 0},
        {"a mask", [&] { list->gameObject()->AddComponent<RectMask2D>(); }, 3},
        {"canvases in another order", [&] { back->sortingOrder = 2; }, 0},
        {"a moved label",
         [&] {
             // The lookup yields one of the two labels with this name, so just one is expected to
             // be populated.
             GameObject::Find("Price")->transform()->SetPosition({-3.f, 0.f, 0.f});
         },
         1},
        {"a moved camera",
         [&] {
             // A camera move shifts where both labels appear on screen but leaves the canvas
             // graphics alone, hence two.
             eye->transform()->SetPosition({0.f, 6.f, -10.f});
         },
         2},
        {"another screen", [&] { Screen::Set(600, 960); }, int(everything) - 1},
    };
    for (const Change& c : changes) {
        c.apply();
        Step();
        // The counter is a running total over the cache's life, so the work of one build is the
        // difference around it.
        const uint64_t before = cache.populated();
        const UiMesh& built = cache.Build();
        EXPECT_EQ(cache.populated() - before, uint64_t(c.populated)) << c.what;
        // The reference mesh is rebuilt from the same scene state without the cache, so a stale
        // piece kept by the cache shows up as a difference.
        UiRenderer::BuildMesh(fresh);
        EXPECT_TRUE(SameMesh(built, fresh)) << c.what;
        // And the next frame, with nothing changed, populates nothing.
        const uint64_t settled = cache.populated();
        EXPECT_TRUE(SameMesh(cache.Build(), fresh)) << c.what;
        EXPECT_EQ(cache.populated(), settled) << c.what;
    }
}

}  // namespace
}  // namespace hm::test
