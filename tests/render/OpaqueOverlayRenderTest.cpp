#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace hm {
namespace {

// A red meadow filling the view under an opaque green bar of the interface across the screen, a
// tenth of its height up from the bottom (the scene is left unshaded under the bar), written
// beside the test as opaque-overlay.png.
class OpaqueOverlayRenderTest : public test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        RenderSettings::Get() = RenderSettings{};
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50.f, 35.f, 0.f});
        GameObject::Create("Meadow")->AddComponent<MeshRenderer>(
            MeshBuilder().SetColor({0.9f, 0.1f, 0.1f, 1.f}).Plane({400.f, 400.f}).Build(), nullptr);
        GameObject* eye = GameObject::Create("Main Camera");
        Camera* camera = eye->AddComponent<Camera>();
        camera->backgroundColor = {0.f, 0.f, 1.f, 1.f};
        eye->transform()->SetPosition({0.f, 10.f, 0.f});
        eye->transform()->SetEulerAngles({90.f, 0.f, 0.f});
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        // A fifth of the screen's height, square-cornered and opaque, centred on the fifth.
        UiFactory::CreateImage("Bar", canvas->transform(), {0.5f, 0.f}, {1080.f, 384.f}, {0.f, 192.f},
                               {0.1f, 0.8f, 0.1f, 1.f});
    }
    // The colour of the pixel `row` rows up from the bottom, in the middle of the row.
    glm::vec3 Row(int row) const {
        const int w = window->drawableWidth(), h = window->drawableHeight();
        const uint8_t* p = &pixels[(size_t(h - 1 - row) * size_t(w) + size_t(w / 2)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
};

TEST_F(OpaqueOverlayRenderTest, TheSceneShowsUpToTheBarsEdgeAndTheBarHidesIt) {
    RunFor(0.1f);
    Capture("opaque-overlay.png");
    const int h = window->drawableHeight(), bottom = h / 10, top = h * 3 / 10;
    for (int row : {bottom + 2, (bottom + top) / 2, top - 3}) {
        const glm::vec3 c = Row(row);
        EXPECT_GT(c.g, 0.6f) << "row " << row << " is the bar's";
        EXPECT_LT(c.r, 0.3f) << "row " << row;
    }
    // Right under and over the bar, and at the edges of the screen: the lit meadow, not the
    // camera's blue background.
    for (int row : {1, bottom - 2, top + 1, top + 3, h - 2}) {
        const glm::vec3 c = Row(row);
        EXPECT_GT(c.r, 0.5f) << "row " << row << " is the meadow's";
        EXPECT_LT(c.b, 0.3f) << "row " << row;
    }
}

}  // namespace
}  // namespace hm
