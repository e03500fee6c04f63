#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace hm::test {
namespace {

using F = UiTest;
namespace Ui = UiFactory;

// Records the pointer events a component on an element receives.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerExitHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { log->push_back(name() + " down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back(name() + " up"); }
    void OnPointerClick(const PointerEventData&) override { log->push_back(name() + " click"); }
    void OnPointerExit(const PointerEventData&) override { log->push_back(name() + " exit"); }
};

class Routing : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        back = Ui::CreateButton("Back", canvas->transform(), {0.5f, 0.5f}, {400.f, 400.f}, "Back");
        front = Ui::CreateButton("Front", canvas->transform(), {0.5f, 0.5f}, {200.f, 200.f}, "Front",
                                 Ui::Look::kFill, {150.f, 0.f});
        back->onClick.AddListener([this] { clicks.push_back("Back"); });
        front->onClick.AddListener([this] { clicks.push_back("Front"); });
        Step();
    }
    Canvas* canvas = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    std::vector<std::string> clicks;
};

// Where both buttons overlap, the later sibling (drawn on top) takes the tap.
TEST_F(Routing, TopmostElementTakesTheTap) {
    Tap(Px({150.f, 0.f}));
    Tap(Px({-150.f, 0.f}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
    // Moving the back button last puts it on top.
    back->transform()->SetAsLastSibling();
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(clicks.back(), "Back");
    // Outside every element nothing is clicked and the pointer is not over the interface.
    Tap(Px({-480.f, 800.f}));
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverUI(Px({-480.f, 800.f})));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverUI(Px({0.f, 0.f})));
}

// A label inside a button does not take touches for itself; the button still gets them.
TEST_F(Routing, LabelsPassTouchesToTheirButton) {
    ASSERT_NE(front->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), nullptr);
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    const auto hit = EventSystem::current()->Raycast(Px({150.f, 0.f}));
    EXPECT_EQ(hit.object, front->gameObject());
}

TEST_F(Routing, HigherSortingOrderCanvasIsOnTop) {
    Canvas* popup = MakeCanvas(5);
    Button* cover = Ui::CreateButton("Cover", popup->transform(), {0.5f, 0.5f}, {1080.f, 1920.f}, "");
    int covered = 0;
    cover->onClick.AddListener([&] { ++covered; });
    Step();
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(clicks.empty());
    // Lowering it below the first canvas hands the touches back.
    popup->sortingOrder = -1;
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
}

// Hiding a group ignores touches from that moment, even in the middle of a press, and the
// touch goes through to what is below.
TEST_F(Routing, HiddenGroupIgnoresTouchesAtOnce) {
    CanvasGroup* group = front->gameObject()->AddComponent<CanvasGroup>();
    Down(Px({150.f, 0.f}));
    group->blocksRaycasts = false;  // hidden while the finger is still down
    Up(Px({150.f, 0.f}));
    EXPECT_TRUE(clicks.empty());

    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));

    // A transparent group passes touches through too, whatever blocksRaycasts says.
    group->blocksRaycasts = true;
    group->alpha = 0.f;
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back"}));
    group->alpha = 0.01f;
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(clicks.back(), "Front");

    // A group on the canvas gates everything under it: nothing is over the interface.
    CanvasGroup* all = canvas->gameObject()->AddComponent<CanvasGroup>();
    all->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::current()->IsPointerOverUI(Px({0.f, 0.f})));
    Tap(Px({0.f, 0.f}));
    EXPECT_EQ(clicks.size(), 3u);
}

// A group that is not interactable still blocks touches but its controls do not react and
// look disabled.
TEST_F(Routing, NonInteractableGroupBlocksButDoesNotClick) {
    CanvasGroup* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(Px({150.f, 0.f}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(EventSystem::current()->IsPointerOverUI(Px({150.f, 0.f})));
    EXPECT_EQ(front->targetGraphic->tint(), front->disabledColor);
    group->interactable = true;
    Step();
    EXPECT_EQ(front->targetGraphic->tint(), front->normalColor);
    front->interactable = false;
    Tap(Px({150.f, 0.f}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Routing, ClickNeedsTheReleaseOnTheSameButton) {
    std::vector<std::string> log;
    int downs = 0, ups = 0, exits = 0;
    front->onPointerDown.AddListener([&] { ++downs; });
    front->onPointerUp.AddListener([&] { ++ups; });
    front->onPointerExit.AddListener([&] { ++exits; });
    Down(Px({150.f, 0.f}));
    EXPECT_TRUE(front->isPressed());
    EXPECT_EQ(front->targetGraphic->tint(), front->pressedColor);
    Move(Px({-150.f, 0.f}));  // slides off onto the back button
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(front->isPressed());
    Up(Px({-150.f, 0.f}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(front->targetGraphic->tint(), front->normalColor);
}

// Handlers on the object under the finger get the events; the ones above it only when the
// object itself has none.
TEST_F(Routing, EventsGoToTheFirstObjectThatHandlesThem) {
    std::vector<std::string> log;
    Image* plain =
        Ui::CreateImage("Plain", canvas->transform(), {0.5f, 0.5f}, {100.f, 100.f}, {-400.f, 600.f});
    Image* inner = Ui::CreateImage("Inner", plain->transform(), {0.5f, 0.5f}, {60.f, 60.f});
    auto* outer = plain->gameObject()->AddComponent<Recorder>();
    outer->log = &log;
    Step();
    Tap(Px({-400.f, 600.f}));
    EXPECT_EQ(log, (std::vector<std::string>{"Plain down", "Plain up", "Plain click", "Plain exit"}));
    log.clear();
    auto* own = inner->gameObject()->AddComponent<Recorder>();
    own->log = &log;
    Step();
    Tap(Px({-400.f, 600.f}));
    EXPECT_EQ(
        log, (std::vector<std::string>{"Inner down", "Inner up", "Inner click", "Inner exit", "Plain exit"}));
}

// A press and a release inside one frame still make a click, one frame apart.
TEST_F(Routing, TapWithinOneFrameClicks) {
    Input::InjectPointer(PointerPhase::Down, Px({150.f, 0.f}));
    Input::InjectPointer(PointerPhase::Up, Px({150.f, 0.f}));
    Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_TRUE(clicks.empty());
    Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
}

// The front button reconfigures itself from its click: the run that is going on still calls
// the listeners it started with, and the next tap only the new one.
TEST_F(Routing, ListenersReplacedDuringAClick) {
    std::vector<std::string> log;
    front->onClick.RemoveAllListeners();
    front->onClick.AddListener([&] {
        log.push_back("action");
        front->onClick.RemoveAllListeners();
        front->onClick.AddListener([&] { log.push_back("new"); });
    });
    front->onClick.AddListener([&] { log.push_back("hide"); });
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(log, (std::vector<std::string>{"action", "hide"}));
    Tap(Px({150.f, 0.f}));
    EXPECT_EQ(log, (std::vector<std::string>{"action", "hide", "new"}));
}

TEST_F(Routing, DestroyedButtonMidPressIsForgotten) {
    Down(Px({150.f, 0.f}));
    EXPECT_EQ(EventSystem::current()->pressedObject(), front->gameObject());
    Destroy(front->gameObject());
    Step();
    Up(Px({150.f, 0.f}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventSystem::current()->pressedObject(), nullptr);
    EXPECT_TRUE(EventSystem::current()->pressStartedOverUI());
}

// Dragging a list that holds buttons scrolls it and cancels the press on the button; the
// rows outside the viewport take no touches.
TEST_F(F, DragInAScrollListScrollsAndCancelsTheClick) {
    Canvas* canvas = MakeCanvas();
    ScrollRect* list = Ui::CreateScrollList("List", canvas->transform(), {0.5f, 0.5f}, {600.f, 400.f}, 0.f);
    list->inertia = false;
    std::vector<Button*> rows;
    int clicks = 0;
    for (int i = 0; i < 8; ++i) {
        Button* row = Ui::CreateButton("Row" + std::to_string(i), list->content->transform(), {0.5f, 1.f},
                                       {600.f, 100.f}, std::to_string(i));
        row->onClick.AddListener([&clicks] { ++clicks; });
        rows.push_back(row);
    }
    Step();
    EXPECT_FLOAT_EQ(list->content->rect().height(), 800.f);
    // Row 0 spans the top 100 units of the 400-unit viewport centred on the screen.
    const glm::vec2 row0 = Px({0.f, 150.f});
    Tap(row0);
    EXPECT_EQ(clicks, 1);
    // Row 5 lies below the viewport: the touch at its place does not reach it.
    EXPECT_NE(EventSystem::current()->Raycast(Px({0.f, -350.f})).object, rows[5]->gameObject());

    Down(row0);
    Move(row0 + glm::vec2(0.f, 3.f));  // under the drag threshold: still a press
    EXPECT_TRUE(rows[0]->isPressed());
    Move(row0 + glm::vec2(0.f, 60.f));  // 60 pixels = 120 canvas units up
    EXPECT_FALSE(rows[0]->isPressed());
    Up(row0 + glm::vec2(0.f, 60.f));
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(list->content->anchoredPosition().y, 120.f, 0.5f);
    // The content top is now 320 units up, so 130 up is 190 units into it: row 1.
    EXPECT_EQ(EventSystem::current()->Raycast(Px({0.f, 130.f})).object, rows[1]->gameObject());

    // Pulled past the end, the list springs back to its last row.
    Down(row0);
    Move(row0 + glm::vec2(0.f, 400.f));
    Up(row0 + glm::vec2(0.f, 400.f));
    EXPECT_GT(list->content->anchoredPosition().y, 400.f);
    RunFor(1.f);
    EXPECT_NEAR(list->content->anchoredPosition().y, 400.f, 1.f);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.f, 0.01f);
}

TEST_F(F, WheelScrollsTheListUnderThePointer) {
    Canvas* canvas = MakeCanvas();
    ScrollRect* list = Ui::CreateScrollList("List", canvas->transform(), {0.5f, 0.5f}, {600.f, 400.f}, 0.f);
    for (int i = 0; i < 8; ++i)
        Ui::CreateImage("Row", list->content->transform(), {0.5f, 1.f}, {600.f, 100.f});
    Step();
    Move(Px({0.f, 0.f}));
    Input::InjectScroll({0.f, -2.f});
    Step();
    EXPECT_NEAR(list->content->anchoredPosition().y, 120.f, 0.01f);
    Input::InjectScroll({0.f, 10.f});  // far past the top: stops there
    Step();
    EXPECT_NEAR(list->content->anchoredPosition().y, 0.f, 0.01f);
}

}  // namespace
}  // namespace hm::test
