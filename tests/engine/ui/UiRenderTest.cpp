#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextureAtlas.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/OffscreenTarget.h"

namespace hm::test {
namespace {

namespace Ui = UiFactory;

constexpr int kWidth = OffscreenTarget::kWidth, kHeight = OffscreenTarget::kHeight;

// Draws the interface through SDL's offscreen driver and reads the pixels back. Canvas units
// are half a pixel, as on the desktop window.
class UiRender : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(target.Open(&error)) << error;
        // A plain grey backdrop, unlike any colour the tests look for.
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>()->backgroundColor = {0.5f, 0.5f, 0.5f, 1.f};
    }
    void TearDown() override {
        target.Close();
        UiTest::TearDown();
    }

    Pixels Draw() {
        Step();
        target.renderer->Render({kWidth, kHeight, 1.f});
        return {target.renderer->ReadPixels(kWidth, kHeight)};
    }
    template <class Pred>
    static int Count(const Pixels& p, int x0, int y0, int x1, int y1, Pred pred) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
                if (pred(p.at(x, y))) ++n;
        return n;
    }
    static bool Red(const uint8_t* c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; }
    static bool Background(const uint8_t* c) {
        return std::abs(c[0] - 128) <= 1 && std::abs(c[1] - 128) <= 1 && std::abs(c[2] - 128) <= 1;
    }

    OffscreenTarget target;
};

// A disc of radius 150 pixels at the centre of the screen, filled from the bottom clockwise:
// a quarter fill covers a quarter of the disc, all of it in the lower-left quadrant.
TEST_F(UiRender, RadialFillCoversItsShareOfTheDisc) {
    Canvas* canvas = MakeCanvas();
    Image* disc = Ui::CreateImage("Disc", canvas->transform(), {0.5f, 0.5f}, {600.f, 600.f}, {0.f, 0.f},
                                  {1.f, 0.f, 0.f, 1.f});
    disc->sprite = Sprite::Shape(SpriteShape::Circle);
    disc->fillMethod = FillMethod::Radial360;
    const float area = 3.14159265f * 150.f * 150.f;
    const int cx = 270, cy = 480;
    for (float amount : {1.f, 0.25f, 0.6f}) {
        disc->fillAmount = amount;
        const Pixels p = Draw();
        const int red = Count(p, 0, 0, kWidth, kHeight, Red);
        EXPECT_NEAR(float(red) / area, amount, 0.02f) << amount;
        if (amount == 0.25f) {
            EXPECT_EQ(Count(p, cx + 2, 0, kWidth, kHeight, Red), 0);
            EXPECT_EQ(Count(p, 0, cy + 2, kWidth, kHeight, Red), 0);
            EXPECT_TRUE(Red(p.at(cx - 60, cy - 60)));
        }
    }
    // Counter-clockwise from the top: a quarter lies in the upper-left quadrant.
    disc->fillOrigin = FillOrigin::Top;
    disc->fillClockwise = false;
    disc->fillAmount = 0.25f;
    const Pixels p = Draw();
    EXPECT_TRUE(Red(p.at(cx - 60, cy + 60)));
    EXPECT_FALSE(Red(p.at(cx + 60, cy + 60)));
    EXPECT_FALSE(Red(p.at(cx - 60, cy - 60)));
}

TEST_F(UiRender, PanelIsRoundedWithAnOutline) {
    Canvas* canvas = MakeCanvas();
    Image* panel = Ui::CreatePanel("Panel", canvas->transform(), {0.5f, 0.5f}, {400.f, 400.f});
    panel->shadowColor = glm::vec4(0.f);
    const Pixels drawn = Draw();
    // The panel spans pixels [170, 370) across and [380, 580) up; its outline is 3.5 pixels wide.
    EXPECT_TRUE(Background(drawn.at(171, 381)));  // the rounded corner is cut away
    EXPECT_TRUE(Background(drawn.at(168, 480)));
    const uint8_t* centre = drawn.at(270, 480);
    EXPECT_NEAR(centre[0], 255, 2);
    EXPECT_NEAR(centre[1], 245, 2);
    EXPECT_NEAR(centre[2], 219, 2);
    const uint8_t* rim = drawn.at(171, 480);
    EXPECT_NEAR(rim[0], 140, 3);
    EXPECT_NEAR(rim[1], 97, 3);
    EXPECT_NEAR(rim[2], 56, 3);
}

// A label leaves ink inside its rectangle and nowhere else; an emoji icon leaves its colours.
TEST_F(UiRender, TextAndIconsLeavePixelsWhereExpected) {
    Canvas* canvas = MakeCanvas();
    Text* label = Ui::CreateText("Label", canvas->transform(), {0.5f, 0.5f}, {800.f, 120.f}, "Tiếng Việt",
                                 80.f, {0.f, 0.f, 0.f, 1.f}, {0.f, 200.f});
    Image* gem = Ui::CreateImage("Gem", canvas->transform(), {0.5f, 0.5f}, {200.f, 200.f}, {0.f, -200.f});
    gem->sprite = Sprite::Icon("💎");
    const Pixels p = Draw();
    auto dark = [](const uint8_t* c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; };
    // The label's box: 400 × 60 pixels centred 100 pixels above the middle.
    const int inside = Count(p, 70, 550, 470, 610, dark);
    EXPECT_GT(inside, 1500);
    EXPECT_EQ(Count(p, 0, 0, kWidth, kHeight, dark), inside);
    // The stacked accents of ế and ệ reach above the ink of the same words without them.
    label->text = "Tieng Viet";
    const Pixels plain = Draw();
    auto ink = [](const uint8_t* c) { return c[0] < 90; };
    int plainTop = 0;
    for (int y = 540; y < 640; ++y)
        if (Count(plain, 70, y, 470, y + 1, ink) > 0) plainTop = y;
    EXPECT_GT(plainTop, 590);
    EXPECT_GT(Count(p, 70, plainTop + 1, 470, 640, ink), 8);
    label->text = "Tiếng Việt";
    // The gem: strongly blue pixels inside its box, 100 pixels square below the middle.
    auto blue = [](const uint8_t* c) { return c[2] > 160 && c[2] > c[0] + 40; };
    EXPECT_GT(Count(p, 220, 330, 320, 430, blue), 1000);
    EXPECT_LT(Count(p, 0, 0, kWidth, 320, blue), 10);
    // Hidden text draws nothing.
    label->gameObject()->SetActive(false);
    EXPECT_EQ(Count(Draw(), 0, 0, kWidth, kHeight, dark), 0);
}

// The textures hold only the used rows of their atlases and grow as those fill: glyphs and
// icons placed far up both atlases still draw where they belong.
TEST_F(UiRender, GlyphsAndIconsHighInTheirAtlasesDraw) {
    UiAssets& assets = UiAssets::Get();
    Canvas* canvas = MakeCanvas();
    Ui::CreateText("Before", canvas->transform(), {0.5f, 0.5f}, {800.f, 120.f}, "Tiếng", 80.f,
                   {0.f, 0.f, 0.f, 1.f}, {0.f, 200.f});
    Draw();  // the textures are made while the atlases are nearly empty
    for (TextureAtlas* atlas : {&assets.distanceAtlas(), &assets.iconAtlas()}) {
        ASSERT_TRUE(atlas->Allocate(atlas->width() - 8, atlas->height() / 3).has_value());
        EXPECT_GT(atlas->usedRows(), atlas->height() / 3);
    }
    Ui::CreateText("Label", canvas->transform(), {0.5f, 0.5f}, {800.f, 120.f}, "ЖΩ§Ђ", 80.f,
                   {0.f, 0.f, 0.f, 1.f}, {0.f, -100.f});
    Image* dot = Ui::CreateImage("Dot", canvas->transform(), {0.5f, 0.5f}, {200.f, 200.f}, {0.f, -300.f});
    dot->sprite = Sprite::Icon("🔵");
    const Pixels p = Draw();
    auto dark = [](const uint8_t* c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; };
    // The new label's box: 400 × 60 pixels centred 50 pixels below the middle.
    EXPECT_GT(Count(p, 70, 400, 470, 460, dark), 1000);
    auto blue = [](const uint8_t* c) { return c[2] > 160 && c[2] > c[0] + 40; };
    EXPECT_GT(Count(p, 220, 280, 320, 380, blue), 1000);
}

// A group at opacity zero draws nothing at all, and takes no touches either.
TEST_F(UiRender, TransparentGroupDrawsNothingAndTakesNoTouches) {
    Canvas* canvas = MakeCanvas();
    const Pixels empty = Draw();
    Image* panel = Ui::CreatePanel("Panel", canvas->transform(), {0.5f, 0.5f}, {800.f, 800.f});
    panel->shadowColor = glm::vec4(0.f);
    Button* button = Ui::CreateButton("Button", panel->transform(), {0.5f, 0.5f}, {400.f, 200.f}, "OK");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    CanvasGroup* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    const Pixels hidden = Draw();
    EXPECT_EQ(hidden.rgba, empty.rgba);
    EXPECT_EQ(UiRenderer::Instance().lastQuadCount(), 0u);
    Tap(Px({0.f, 0.f}));
    EXPECT_EQ(clicks, 0);
    // Half opacity blends the cream panel halfway over the background.
    group->alpha = 0.5f;
    const Pixels half = Draw();
    const uint8_t* c = half.at(270 - 150, 480);
    const uint8_t* b = empty.at(270 - 150, 480);
    EXPECT_NEAR(c[0], (255 + b[0]) / 2, 3);
    EXPECT_NEAR(c[2], (219 + b[2]) / 2, 3);
    Tap(Px({0.f, 0.f}));
    EXPECT_EQ(clicks, 1);
}

// An unchanged interface keeps the driver's copy of its mesh; a change of colour alone (same
// quads, same count) still shows on the next frame.
TEST_F(UiRender, AChangeOfColourAloneShowsOnTheNextFrame) {
    Canvas* canvas = MakeCanvas();
    Image* box = Ui::CreateImage("Box", canvas->transform(), {0.5f, 0.5f}, {200.f, 200.f}, {0.f, 0.f},
                                 {1.f, 0.f, 0.f, 1.f});
    EXPECT_TRUE(Red(Draw().at(kWidth / 2, kHeight / 2)));
    EXPECT_TRUE(Red(Draw().at(kWidth / 2, kHeight / 2)));
    box->color = {0.f, 0.f, 1.f, 1.f};
    const Pixels blue = Draw();
    EXPECT_GT(blue.at(kWidth / 2, kHeight / 2)[2], 200);
    EXPECT_LT(blue.at(kWidth / 2, kHeight / 2)[0], 60);
}

// A screen that hides the whole frame (an opaque, square-cornered rectangle over all of it)
// spares the 3D pass, except once after the scene's contents change (so their first draw's
// cost falls under the screen); anything less (rounded corners, see-through, a pixel short)
// does not spare it.
TEST_F(UiRender, OnlyAnOpaqueScreenOverTheWholeFrameSparesThe3DPass) {
    Canvas* canvas = MakeCanvas();
    GameObject* thing = GameObject::Create("Thing");
    thing->AddComponent<MeshRenderer>(Primitives::Box(), nullptr);
    thing->transform()->SetPosition({0.f, 0.f, 5.f});
    Image* screen = Ui::CreateImage("Screen", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f},
                                    {0.2f, 0.6f, 0.3f, 1.f});
    screen->rectTransform()->Stretch();
    CanvasGroup* group = screen->gameObject()->AddComponent<CanvasGroup>();
    Draw();
    EXPECT_EQ(target.renderer->stats().objects, 1) << "the first frame with the box draws it";
    Draw();
    EXPECT_EQ(target.renderer->stats().objects, 0);
    GameObject::Create("Another")->AddComponent<MeshRenderer>(Primitives::Box(), nullptr);
    Draw();
    EXPECT_EQ(target.renderer->stats().objects, 2) << "a new thing is drawn once under the screen";
    struct Case {
        const char* name;
        std::function<void()> set;
        bool spared;
    };
    const std::vector<Case> cases = {
        {"opaque over all", [] {}, true},
        {"see-through", [&] { screen->color.a = 0.99f; }, false},
        {"rounded", [&] { screen->cornerRadius = 8.f; }, false},
        {"a pixel short", [&] { screen->rectTransform()->Stretch(0.f, 0.f, 0.f, 2.f); }, false},
        {"faded group", [&] { group->alpha = 0.5f; }, false},
    };
    for (const Case& c : cases) {
        c.set();
        const Pixels p = Draw();
        EXPECT_EQ(target.renderer->stats().objects == 0, c.spared) << c.name;
        if (c.spared) {
            const uint8_t* mid = p.at(kWidth / 2, kHeight / 2);
            EXPECT_NEAR(mid[1], 153, 2) << c.name;
        }
        // Back to the opaque full screen before the next case.
        screen->color.a = 1.f;
        screen->cornerRadius = 0.f;
        screen->rectTransform()->Stretch();
        group->alpha = 1.f;
    }
}

// Rows of a list outside its viewport are clipped away.
TEST_F(UiRender, ScrollListClipsItsRows) {
    Canvas* canvas = MakeCanvas();
    ScrollRect* list = Ui::CreateScrollList("List", canvas->transform(), {0.5f, 0.5f}, {600.f, 400.f}, 0.f);
    for (int i = 0; i < 6; ++i)
        Ui::CreateImage("Row", list->content->transform(), {0.5f, 1.f}, {600.f, 100.f}, {0.f, 0.f},
                        {1.f, 0.f, 0.f, 1.f});
    const Pixels p = Draw();
    // The viewport is 300 × 200 pixels around the centre.
    EXPECT_EQ(Count(p, 0, 0, kWidth, kHeight, Red), 300 * 200);
    EXPECT_TRUE(Red(p.at(121, 579)));
    EXPECT_FALSE(Red(p.at(270, 581)));
    EXPECT_FALSE(Red(p.at(270, 378)));
}

}  // namespace
}  // namespace hm::test
