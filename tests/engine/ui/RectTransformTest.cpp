#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace hm::test {
namespace {

using Layout = UiTest;
namespace Ui = UiFactory;

glm::vec2 WorldXY(const Transform* t) {
    return glm::vec2(t->position());
}

TEST_F(Layout, ScalerMatchesTheReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        float match;
        glm::vec2 canvasSize;
    };
    const Case cases[] = {
        {{540.f, 960.f}, 0.f, {1080.f, 1920.f}},
        {{1080.f, 2400.f}, 0.f, {1080.f, 2400.f}},  // a tall phone keeps the width
        {{1536.f, 2048.f}, 1.f, {1440.f, 1920.f}},  // a tablet matched on height
        {{1080.f, 1920.f}, 0.5f, {1080.f, 1920.f}},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        canvas->SetScreenSizeOverride(c.screen);
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01f) << c.screen.x;
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01f) << c.screen.x;
        // The canvas covers the screen: its corners are the screen's corners in world space.
        const auto corners = canvas->rectTransform()->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0.f, 0.01f);
        EXPECT_NEAR(corners[2].x, c.screen.x, 0.01f);
        EXPECT_NEAR(corners[2].y, c.screen.y, 0.01f);
    }
}

// World space under a canvas is drawable pixels, origin bottom-left.
TEST_F(Layout, AnchorsPlaceElementsInScreenPixels) {
    Canvas* canvas = MakeCanvas();
    RectTransform* corner =
        Ui::CreateElement("TopRight", canvas->transform(), {1.f, 1.f}, {200.f, 100.f}, {-20.f, -40.f});
    EXPECT_EQ(WorldXY(corner), glm::vec2(540.f - 10.f, 960.f - 20.f));
    EXPECT_EQ(corner->rect(), (Rect{{-200.f, -100.f}, {0.f, 0.f}}));

    RectTransform* fill = Ui::CreateElement("Fill", canvas->transform(), {0.5f, 0.5f}, {10.f, 10.f});
    fill->Stretch(100.f, 200.f, 300.f, 400.f);
    EXPECT_EQ(fill->size(), glm::vec2(1080.f - 400.f, 1920.f - 600.f));
    const auto c = fill->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 50.f, 1e-3f);
    EXPECT_NEAR(c[0].y, 100.f, 1e-3f);
    EXPECT_NEAR(c[2].x, 540.f - 150.f, 1e-3f);
    EXPECT_NEAR(c[2].y, 960.f - 200.f, 1e-3f);
    EXPECT_TRUE(fill->ContainsWorldPoint({60.f, 110.f}));
    EXPECT_FALSE(fill->ContainsWorldPoint({40.f, 110.f}));
}

// When the parent's rectangle changes the child keeps its anchored position, so an element
// pinned to a corner stays on the corner.
TEST_F(Layout, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Ui::CreateElement("Panel", canvas->transform(), {0.5f, 0.5f}, {400.f, 400.f});
    RectTransform* badge = Ui::CreateElement("Badge", panel, {1.f, 1.f}, {40.f, 40.f}, {-10.f, -10.f});
    RectTransform* middle = Ui::CreateElement("Middle", panel, {0.5f, 0.5f}, {40.f, 40.f}, {5.f, 0.f});
    panel->SetSizeDelta({800.f, 200.f});
    EXPECT_EQ(badge->anchoredPosition(), glm::vec2(-10.f, -10.f));
    EXPECT_EQ(glm::vec2(badge->localPosition()), glm::vec2(390.f, 90.f));
    EXPECT_EQ(glm::vec2(middle->localPosition()), glm::vec2(5.f, 0.f));
    // A rescaled screen re-lays the whole tree.
    canvas->SetScreenSizeOverride({1080.f, 2400.f});
    canvas->UpdateLayout();
    EXPECT_NEAR(WorldXY(panel).y, 1200.f, 1e-3f);
    EXPECT_NEAR(WorldXY(badge).x, 540.f + 390.f, 1e-3f);
}

// Moving an element through its Transform (as world-space tweens do) is seen by
// anchoredPosition, and the other way round.
TEST_F(Layout, WorldMovesAndAnchoredPositionAgree) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel =
        Ui::CreateElement("Panel", canvas->transform(), {0.f, 0.f}, {400.f, 400.f}, {300.f, 300.f});
    RectTransform* icon = Ui::CreateElement("Icon", panel, {0.f, 1.f}, {50.f, 50.f}, {25.f, -25.f});
    icon->SetPosition({200.f, 300.f, 0.f});
    const glm::vec2 ap = icon->anchoredPosition();
    icon->SetAnchoredPosition(ap);
    EXPECT_NEAR(WorldXY(icon).x, 200.f, 1e-3f);
    EXPECT_NEAR(WorldXY(icon).y, 300.f, 1e-3f);
    icon->SetAnchoredPosition({25.f, -25.f});
    // The panel's top-left corner is at (150, 350) px; the icon is (12.5, -12.5) px from it.
    EXPECT_NEAR(WorldXY(icon).x, 162.5f, 1e-3f);
    EXPECT_NEAR(WorldXY(icon).y, 337.5f, 1e-3f);
    // A scaled parent scales the child about the parent's pivot (its bottom-left corner).
    panel->SetLocalScale({2.f, 2.f, 1.f});
    EXPECT_NEAR(WorldXY(icon).x, 150.f + 2.f * 12.5f, 1e-3f);
    EXPECT_NEAR(WorldXY(icon).y, 150.f + 2.f * 187.5f, 1e-3f);
}

// A layout pass re-places only what changed, yet everything placed by the whole tree's pass
// before still lands where it did: a bare new element sits at its anchor, one moved under
// another parent with its local values kept keeps its anchored position there, and a move
// through the Transform side stays relative to the rectangle it was made in when a rectangle
// further up changes frames later.
TEST_F(Layout, ANewOrMovedElementIsPlacedByTheNextPass) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left = Ui::CreateElement("Left", canvas->transform(), {0.f, 0.f}, {400.f, 200.f});
    RectTransform* right = Ui::CreateElement("Right", canvas->transform(), {1.f, 1.f}, {300.f, 600.f});
    Step();
    // The default element: anchored and pivoted at the middle of its parent.
    GameObject* bare = GameObject::CreateWith<RectTransform>("Bare", left);
    auto* rt = static_cast<RectTransform*>(bare->transform());
    Step();
    EXPECT_EQ(glm::vec2(rt->localPosition()), glm::vec2(200.f, 100.f));

    rt->SetAnchoredPosition({10.f, 20.f});
    rt->SetParent(right, false);
    Step();
    // Right's pivot is its top-right corner, so its middle is at (-150, -300).
    EXPECT_EQ(glm::vec2(rt->localPosition()), glm::vec2(-150.f + 10.f, -300.f + 20.f));
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10.f, 20.f));

    // Pinned to the top-left corner of a stretched holder, the element follows the corner when
    // the holder's parent resizes, from where a Transform move put it.
    RectTransform* holder = Ui::CreateElement("Holder", right, {0.5f, 0.5f}, {10.f, 10.f});
    holder->Stretch();
    rt->SetParent(holder, false);
    rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    rt->SetAnchoredPosition({10.f, -20.f});
    Step();
    rt->SetLocalPosition(rt->localPosition() + glm::vec3(5.f, 0.f, 0.f));
    Step();
    const glm::vec2 before(rt->position());
    // Right grows to the left (its pivot is on the right): the holder's left edge moves 200 units.
    right->SetSizeDelta({500.f, 600.f});
    Step();
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(15.f, -20.f));
    EXPECT_NEAR(rt->position().x, before.x - 100.f, 1e-3f);
    EXPECT_NEAR(rt->position().y, before.y, 1e-3f);
}

// Layout groups run inner ones first, so a fitting list around fitting lists settles in one
// frame, and a later sibling's group sees the earlier sibling's settled size.
TEST_F(Layout, NestedGroupsSettleInOneFrame) {
    Canvas* canvas = MakeCanvas();
    RectTransform* outer = Ui::CreateElement("Outer", canvas->transform(), {0.5f, 1.f}, {600.f, 0.f});
    auto* outerGroup = outer->gameObject()->AddComponent<VerticalLayoutGroup>();
    outerGroup->fitToContent = true;
    RectTransform* lists[2];
    for (int i = 0; i < 2; ++i) {
        lists[i] = Ui::CreateElement("Inner", outer, {0.5f, 0.5f}, {600.f, 0.f});
        auto* g = lists[i]->gameObject()->AddComponent<VerticalLayoutGroup>();
        g->fitToContent = true;
        g->spacing = 10.f;
        for (int r = 0; r <= i; ++r) Ui::CreateElement("Row", lists[i], {0.5f, 0.5f}, {100.f, 50.f});
    }
    Step();
    EXPECT_FLOAT_EQ(lists[0]->rect().height(), 50.f);
    EXPECT_FLOAT_EQ(lists[1]->rect().height(), 110.f);
    EXPECT_FLOAT_EQ(outer->rect().height(), 160.f);
    // A third row in the first list pushes the second list down in the same frame.
    Ui::CreateElement("Row", lists[0], {0.5f, 0.5f}, {100.f, 50.f});
    Step();
    EXPECT_FLOAT_EQ(outer->rect().height(), 220.f);
    EXPECT_FLOAT_EQ(lists[1]->localPosition().y + lists[1]->rect().max.y,
                    outer->rect().max.y - lists[0]->rect().height());
}

TEST_F(Layout, WorldToCanvasConversion) {
    Canvas* canvas = MakeCanvas();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    Camera* camera = cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0.f, 10.f, -10.f});
    cameraObject->transform()->SetEulerAngles({45.f, 0.f, 0.f});
    Step();
    // The point the camera looks at is the centre of the canvas.
    const glm::vec2 centre = canvas->WorldToCanvasPosition({0.f, 0.f, 0.f});
    EXPECT_NEAR(centre.x, 0.f, 1e-2f);
    EXPECT_NEAR(centre.y, 0.f, 1e-2f);
    // Right and further away is right and up on the screen.
    const glm::vec2 p = canvas->WorldToCanvasPosition({2.f, 0.f, 3.f});
    EXPECT_GT(p.x, 0.f);
    EXPECT_GT(p.y, 0.f);
    // An element anchored at the centre with that position lands on the camera's screen point.
    RectTransform* marker = Ui::CreateElement("Marker", canvas->transform(), {0.5f, 0.5f}, {10.f, 10.f}, p);
    const glm::vec3 screen = camera->WorldToScreenPoint({2.f, 0.f, 3.f});
    EXPECT_NEAR(marker->position().x, screen.x, 0.05f);
    EXPECT_NEAR(marker->position().y, screen.y, 0.05f);
    EXPECT_NEAR(canvas->CanvasToScreenPoint(p).x, screen.x, 0.05f);
    // The screen and viewport forms agree with the formula ((v - 0.5) × canvas size).
    EXPECT_EQ(canvas->ViewportToCanvasPosition({1.f, 0.25f}), glm::vec2(540.f, -480.f));
    EXPECT_EQ(canvas->ScreenToCanvasPosition({135.f, 960.f}), glm::vec2(-270.f, 960.f));
    // A camera rect of the left half maps viewport x into it when asked to.
    camera->rect = {0.f, 0.f, 0.5f, 1.f};
    const glm::vec2 half = canvas->WorldToCanvasPosition({0.f, 0.f, 0.f}, camera, true);
    EXPECT_NEAR(half.x, -270.f, 0.05f);
}

}  // namespace
}  // namespace hm::test
