/*
 * Draws small scenes into an offscreen window, reads the frames back and checks pixel colours and
 * the renderer's counters. A test builds its scene with AddCamera, AddSun and Add, calls Draw to
 * fill the pixel buffer, then samples it through At or AtPixel. Samples show the last Draw only,
 * so each change to the scene needs another Draw before it is checked. The window and renderer are
 * made once and shared by the fixture's tests, while the final test makes its own pair for GLES.
 * Most colour checks leave a margin, since shading and filtering do not give round values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

constexpr int kW = 180, kH = 320;

// Real pixels from Mesa's software rasteriser through SDL's offscreen driver.
class RenderTest : public test::WorldTest {
protected:
    // Runs once, before the first test. If no window can be made, both pointers stay null and
    // whyNot keeps the reason for SetUp to report. The window's ownership passes to the raw static
    // pointer, which TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        WindowOptions o;
        o.offscreen = true;
        o.width = kW;
        o.height = kH;
        window = Window::Create(o, &whyNot).release();
        if (window) renderer = new Renderer(window->isEs());
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window whose context it was built on still exists.
        delete renderer;
        delete window;
        renderer = nullptr;
        window = nullptr;
    }
    void SetUp() override {
        // Skipping here also keeps the test body from running, so neither the next line nor a test
        // meets a null renderer on a machine without GL.
        if (!window) GTEST_SKIP() << "no GL context could be made: " << whyNot;
        ASSERT_TRUE(renderer->ok()) << renderer->error();
        // The settings are global and would carry over from one test to the next. Fog is turned
        // off so that distance does not tint the sampled colours.
        RenderSettings::Get() = RenderSettings{};
        RenderSettings::Get().fogDensity = 0.f;
    }

    // Also stores the new camera in the fixture, where At uses it to project points; with several
    // cameras, the last one added counts.
    Camera* AddCamera(const glm::vec3& pos, const glm::vec3& lookAt,
                      glm::vec4 background = {0.f, 0.f, 0.f, 1.f}) {
        GameObject* go = GameObject::Create("Camera");
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = background;
        go->transform()->SetPosition(pos);
        go->transform()->LookAt(lookAt);
        camera = cam;
        return cam;
    }
    // The direction is the way the light travels, not the way to the sun, so {0, -1, 0} is light
    // falling from straight above.
    Light* AddSun(const glm::vec3& direction) {
        GameObject* go = GameObject::Create("Sun");
        auto* light = go->AddComponent<Light>();
        light->color = glm::vec3(1.f);
        go->transform()->LookAt(go->transform()->position() + direction);
        return light;
    }
    MeshRenderer* Add(std::shared_ptr<Mesh> mesh, const glm::vec3& pos,
                      std::shared_ptr<Material> mat = nullptr) {
        GameObject* go = GameObject::Create("Thing");
        go->transform()->SetPosition(pos);
        return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }

    // Rendering and reading back use the same drawable size, which AtPixel relies on when it turns
    // a position into an index.
    void Draw() {
        renderer->Render({window->drawableWidth(), window->drawableHeight(), 1.f});
        pixels = renderer->ReadPixels(window->drawableWidth(), window->drawableHeight());
    }
    // The colour (0-1) where a world point appears.
    glm::vec3 At(const glm::vec3& world) const {
        // The point is only projected, with no test for what hides it: the result is the colour of
        // whatever was drawn on that pixel. To sample a surface, pass a point on the side that
        // faces the camera.
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return AtPixel(int(s.x), int(s.y));
    }
    glm::vec3 AtPixel(int x, int yFromBottom) const {
        int w = window->drawableWidth(), h = window->drawableHeight();
        x = std::clamp(x, 0, w - 1);
        // Rows in the buffer run from the top while y counts from the bottom, so in a
        // 320-pixel-high image y = 2 is row 317. The clamps make a point outside the image read
        // the nearest edge pixel instead of memory outside the buffer.
        int row = std::clamp(h - 1 - yFromBottom, 0, h - 1);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
    // The Rec. 709 weights add up to 1, so white gives 1 and the margins in the tests are
    // fractions of full brightness.
    static float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

    static inline Window* window = nullptr;
    static inline Renderer* renderer = nullptr;
    static inline std::string whyNot;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(RenderTest, ACubeIsBrighterOnItsLitFace) {
    AddCamera({0.f, 4.f, -6.f}, {0.f, 0.f, 0.f});
    Add(Primitives::Box(glm::vec3(2.f), {0.8f, 0.8f, 0.8f, 1.f}), {0.f, 0.f, 0.f});
    // The box is 2 wide and centred on the origin, so its faces lie 1 away from it. The raised
    // camera sees both of these points at once.
    const glm::vec3 top{0.f, 1.f, 0.f}, front{0.f, 0.f, -1.f};
    Light* sun = AddSun({0.f, -1.f, 0.f});  // from straight above
    Draw();
    EXPECT_GT(Luma(At(top)), Luma(At(front)) + 0.15f);
    // The other way round when the light comes from behind the camera.
    sun->transform()->LookAt(sun->transform()->position() + glm::vec3(0.f, 0.f, 1.f));
    Draw();
    EXPECT_GT(Luma(At(front)), Luma(At(top)) + 0.15f);
}

TEST_F(RenderTest, ABoxCastsASoftShadowOnTheGround) {
    AddCamera({0.f, 8.f, -8.f}, {1.f, 0.f, 0.f});
    AddSun(glm::normalize(glm::vec3(1.f, -1.f, 0.f)));
    Add(Primitives::Plane({30.f, 30.f}, {0.9f, 0.9f, 0.9f, 1.f}), {0.f, 0.f, 0.f});
    MeshRenderer* box = Add(Primitives::Box(glm::vec3(1.f), {0.9f, 0.4f, 0.3f, 1.f}), {0.f, 2.f, 0.f});
    // The light falls at 45 degrees towards +x, so a point at (x, y) shades the ground at x + y.
    // The box spans x from -0.5 to 0.5 and y from 1.5 to 2.5, which puts its shadow at x from 1 to
    // 3, centred on 2; x = -2 stays open.
    const glm::vec3 underLight{2.f, 0.f, 0.f}, open{-2.f, 0.f, 0.f};
    Draw();
    float shaded = Luma(At(underLight)), lit = Luma(At(open));
    EXPECT_LT(shaded, lit * 0.85f) << "shaded " << shaded << " lit " << lit;
    // Half a box beside the shadow's edge the ground is lit again, and the edge is not a step.
    EXPECT_NEAR(Luma(At({2.f, 0.f, 1.2f})), lit, 0.03f);
    // The box ends at z = 0.5, so this point lies right on the shadow's edge. An unfiltered edge
    // would give either the shaded or the lit value and fail one of the two checks below.
    float edge = Luma(At({2.f, 0.f, 0.5f}));
    EXPECT_GT(edge, shaded + 0.01f);
    EXPECT_LT(edge, lit - 0.01f);

    // With casting off the two points must match, which shows that the earlier difference came
    // from the shadow and not from uneven lighting.
    box->castShadows = false;
    Draw();
    EXPECT_NEAR(Luma(At(underLight)), Luma(At(open)), 0.03f);
}

TEST_F(RenderTest, ObjectsOutOfViewAreSkippedButStillCastShadowsIntoIt) {
    AddCamera({0.f, 10.f, 0.f}, {0.f, 0.f, 0.f});
    // Looking straight down, the view direction is parallel to the world's up axis. Setting the
    // angles outright fixes the roll without relying on how LookAt settles that case.
    camera->transform()->SetEulerAngles({90.f, 0.f, 0.f});
    camera->fieldOfView = 30.f;
    AddSun(glm::normalize(glm::vec3(1.f, -1.f, 0.f)));
    Add(Primitives::Plane({30.f, 30.f}, {0.9f, 0.9f, 0.9f, 1.f}), {0.f, 0.f, 0.f});
    Add(Primitives::Box(glm::vec3(1.f)), {-4.f, 2.f, 0.f});  // beside the view, towards the sun
    Draw();
    // Both the plane and the box count as objects, but only the plane is drawn to the screen.
    EXPECT_EQ(renderer->stats().objects, 2);
    EXPECT_EQ(renderer->stats().drawn, 1);
    // The box's shadow covers x from -4.5 + 1.5 = -3 to -3.5 + 2.5 = -1, so -1.25 is just inside
    // it and 1 is well clear.
    EXPECT_LT(Luma(At({-1.25f, 0.f, 0.f})), Luma(At({1.f, 0.f, 0.f})) * 0.85f);
}

// An object scaled to nothing is sent to neither pass, and one scaled up from nothing shows
// again, shadow and all.
TEST_F(RenderTest, AnObjectScaledToNothingIsLeftOutOfBothPasses) {
    AddCamera({0.f, 10.f, 0.f}, {0.f, 0.f, 0.f});
    camera->transform()->SetEulerAngles({90.f, 0.f, 0.f});
    camera->fieldOfView = 30.f;
    AddSun(glm::normalize(glm::vec3(1.f, -1.f, 0.f)));
    Add(Primitives::Plane({30.f, 30.f}, {0.9f, 0.9f, 0.9f, 1.f}), {0.f, 0.f, 0.f});
    MeshRenderer* box = Add(Primitives::Box(glm::vec3(1.f)), {0.f, 2.f, 0.f});
    Draw();
    const long shadowTriangles = renderer->stats().shadowTriangles;
    // Sampled while the box casts its shadow towards +x; the last check expects this same value
    // once the scale is restored.
    const float lit = Luma(At({2.f, 0.f, 0.f}));

    box->transform()->SetLocalScale(glm::vec3(0.f));
    Draw();
    EXPECT_EQ(renderer->stats().objects, 2);
    EXPECT_EQ(renderer->stats().drawn, 1);
    // The box has six faces of two triangles each. The count must fall by exactly those twelve,
    // with the plane's share unchanged.
    EXPECT_EQ(renderer->stats().shadowTriangles, shadowTriangles - 12);
    EXPECT_NEAR(Luma(At({2.f, 0.f, 0.f})), Luma(At({-2.f, 0.f, 0.f})), 0.03f);

    box->transform()->SetLocalScale(glm::vec3(1.f));
    Draw();
    EXPECT_EQ(renderer->stats().drawn, 2);
    EXPECT_NEAR(Luma(At({2.f, 0.f, 0.f})), lit, 0.01f);
}

// The shadow map covers only the ground in view, yet a caster standing well outside it, taller
// than anything on the ground, still shades that ground; and open ground stays lit.
TEST_F(RenderTest, ATallCasterFarOutsideTheViewStillShadesTheGroundInView) {
    AddCamera({0.f, 10.f, 0.f}, {0.f, 0.f, 0.f});
    camera->transform()->SetEulerAngles({90.f, 0.f, 0.f});
    camera->fieldOfView = 30.f;
    AddSun(glm::normalize(glm::vec3(1.f, -1.f, 0.f)));
    Add(Primitives::Plane({60.f, 60.f}, {0.9f, 0.9f, 0.9f, 1.f}), {0.f, 0.f, 0.f});
    // A tower 2 m square and 24 m tall, 12 m toward the sun: its shadow reaches across the view.
    Add(Primitives::Box({2.f, 24.f, 2.f}), {-12.f, 12.f, 0.f});
    Draw();
    EXPECT_EQ(renderer->stats().drawn, 1);
    // The tower's shadow runs along x up to -11 + 24 = 13 but is only as wide as the tower, z from
    // -1 to 1. The origin is therefore shaded and z = 2 is open ground.
    EXPECT_LT(Luma(At({0.f, 0.f, 0.f})), Luma(At({0.f, 0.f, 2.f})) * 0.85f);
}

TEST_F(RenderTest, TransparentSurfacesBlendOverOpaqueOnesFarthestFirst) {
    AddCamera({0.f, 0.f, -6.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f, 1.f});
    AddSun({0.f, 0.f, 1.f});
    // Unlit materials keep the light out of the result, so the sampled colours follow from the
    // material colours and the blending alone.
    auto unlit = [](glm::vec4 c, bool transparent) {
        auto m = Material::Create(c, transparent);
        m->unlit = true;
        return m;
    };
    Add(Primitives::Box({1.f, 1.f, 0.2f}), {-1.f, 0.f, 2.f}, unlit({1.f, 0.f, 0.f, 1.f}, false));
    Add(Primitives::Box({1.f, 1.f, 0.2f}), {-1.f, 0.f, 0.f}, unlit({0.f, 0.f, 1.f, 0.5f}, true));
    // Two see-through panes on the right, added near first: the far one must still go under.
    Add(Primitives::Box({1.f, 1.f, 0.2f}), {1.f, 0.f, 0.f}, unlit({0.f, 0.f, 1.f, 0.6f}, true));
    Add(Primitives::Box({1.f, 1.f, 0.2f}), {1.f, 0.f, 2.f}, unlit({0.f, 1.f, 0.f, 0.6f}, true));
    // A pane behind an opaque box does not show.
    Add(Primitives::Box({1.f, 1.f, 0.2f}), {0.f, -2.f, 2.f}, unlit({0.f, 1.f, 0.f, 0.8f}, true));
    Add(Primitives::Box({1.2f, 1.2f, 0.2f}), {0.f, -2.f, 0.f}, unlit({1.f, 0.f, 0.f, 1.f}, false));
    Draw();
    // Each box is 0.2 thick, so z = -0.1 is the near face of those centred on z = 0.
    // Half-transparent blue over red should give about (0.5, 0, 0.5).
    glm::vec3 mixed = At({-1.f, 0.f, -0.1f});
    EXPECT_GT(mixed.r, 0.4f);
    EXPECT_GT(mixed.b, 0.4f);
    EXPECT_LT(mixed.g, 0.1f);
    // Over the white background the far green pane gives (0.4, 1, 0.4), and the near blue one over
    // that gives (0.16, 0.4, 0.76). Blended in the order they were added, green would come out at
    // 0.76 and blue at 0.4, and the check would fail.
    glm::vec3 panes = At({1.f, 0.f, -0.1f});
    EXPECT_GT(panes.b, panes.g + 0.2f) << panes.r << " " << panes.g << " " << panes.b;
    glm::vec3 hidden = At({0.f, -2.f, -0.1f});
    EXPECT_GT(hidden.r, 0.9f);
    EXPECT_LT(hidden.g, 0.05f);
}

TEST_F(RenderTest, GroundSpritesDrawTheirShape) {
    AddCamera({0.f, 6.f, 0.f}, {0.f, 0.f, 0.f});
    camera->transform()->SetEulerAngles({90.f, 0.f, 0.f});
    GameObject* go = GameObject::Create("Circle");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->shape = BillboardShape::Circle;
    // The radius is 1.5. The corner point sampled below is about 1.98 from the centre, inside the
    // quad but outside the circle.
    sprite->size = glm::vec2(3.f);
    sprite->color = {1.f, 1.f, 0.f, 1.f};
    Draw();
    glm::vec3 centre = At({0.f, 0.f, 0.f});
    EXPECT_GT(centre.r, 0.95f);
    EXPECT_GT(centre.g, 0.95f);
    EXPECT_LT(centre.b, 0.05f);
    // The quad's corner lies outside the circle.
    EXPECT_LT(Luma(At({1.4f, 0.f, 1.4f})), 0.05f);

    sprite->shape = BillboardShape::Ring;
    Draw();
    EXPECT_LT(Luma(At({0.f, 0.f, 0.f})), 0.05f);
    // At 1.35 the sample sits at nine tenths of the radius, on the band of the ring, whose middle
    // is empty.
    EXPECT_GT(At({1.35f, 0.f, 0.f}).r, 0.9f);
}

TEST_F(RenderTest, ParticlesAreDrawnAsBillboardsAndMeshes) {
    AddCamera({0.f, 0.f, -8.f}, {0.f, 0.f, 0.f});
    GameObject* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Emit is to be the only source of particles, so that the count is exactly 40, and zero speed
    // keeps them where they appear.
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 0.6f;
    ps->main.startColor = {1.f, 0.5f, 0.f, 1.f};
    ps->shape.type = ParticleSystem::ShapeModule::Type::Box;
    ps->shape.boxSize = {4.f, 4.f, 0.f};
    ps->renderer.shape = BillboardShape::Circle;
    Draw();
    std::vector<uint8_t> empty = pixels;
    ps->Emit(40);
    Draw();
    EXPECT_EQ(renderer->stats().particles, 40);
    size_t changed = 0;
    // Stepping by four bytes compares the red channel alone, which is enough for orange particles
    // on a black background.
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] != empty[i]) ++changed;
    EXPECT_GT(changed, 500u);

    // No Step runs between the draws, so the same forty particles are still alive when the mode
    // changes.
    ps->renderer.mode = ParticleSystem::RendererModule::Mode::Mesh;
    ps->renderer.mesh = Primitives::Box(glm::vec3(1.f));
    Draw();
    EXPECT_EQ(renderer->stats().particles, 40);
    // All forty cubes share one mesh and material: one draw (particles cast no shadows).
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(RenderTest, OverlayPassesDrawAfterTheScene) {
    struct Corner : RenderPass {
        FrameInfo seen;
        int calls = 0;
        void Draw(const FrameInfo& frame) override {
            seen = frame;
            ++calls;
            // The scissor box limits the clear to the bottom-left 10 by 10 pixels. It has to be
            // switched off again, since it is context state and would also clip later clears.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 10, 10);
            glClearColor(1.f, 0.f, 1.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
    } corner;
    AddCamera({0.f, 0.f, -5.f}, {0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 1.f});
    RenderPass::Add(&corner);
    Draw();
    // The list of passes was given a pointer to a local variable, so the pass must be taken out
    // before the test returns. The second Draw below proves that it is gone.
    RenderPass::Remove(&corner);
    EXPECT_EQ(corner.calls, 1);
    EXPECT_EQ(corner.seen.width, window->drawableWidth());
    EXPECT_EQ(corner.seen.height, window->drawableHeight());
    EXPECT_EQ(AtPixel(2, 2), glm::vec3(1.f, 0.f, 1.f));
    EXPECT_EQ(AtPixel(50, 50), glm::vec3(0.f, 1.f, 0.f));
    Draw();
    EXPECT_EQ(corner.calls, 1);
    EXPECT_EQ(AtPixel(2, 2), glm::vec3(0.f, 1.f, 0.f));
}

TEST_F(RenderTest, MeshesChangedAfterTheirFirstDrawAreUploadedAgain) {
    AddCamera({0.f, 0.f, -5.f}, {0.f, 0.f, 0.f});
    auto mesh = Primitives::Box(glm::vec3(1.f), {1.f, 0.f, 0.f, 1.f});
    auto mat = Material::Create(glm::vec4(1.f));
    mat->unlit = true;
    Add(mesh, {0.f, 0.f, 0.f}, mat);
    Draw();
    EXPECT_GT(At({0.f, 0.f, -0.5f}).r, 0.9f);
    for (Vertex& v : mesh->vertices) v.color = glm::vec4(0.f, 0.f, 1.f, 1.f);
    // The vertices were edited in place through a public field, so this call is what announces the
    // change.
    mesh->MarkChanged();
    Draw();
    EXPECT_LT(At({0.f, 0.f, -0.5f}).r, 0.1f);
    EXPECT_GT(At({0.f, 0.f, -0.5f}).b, 0.9f);
}

TEST(RenderEs, ShadersBuildAsGlslEs300) {
    WindowOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 64;
    o.gles = true;
    std::string why;
    auto window = Window::Create(o, &why);
    if (!window) GTEST_SKIP() << "no GLES 3.0 context could be made: " << why;
    ASSERT_TRUE(window->isEs());
    {
        // The inner scope destroys the renderer before the window that provides its context.
        Renderer renderer(true);
        EXPECT_TRUE(renderer.ok()) << renderer.error();
        renderer.Render({64, 64, 1.f});
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}  // namespace
}  // namespace hm
