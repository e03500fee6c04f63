/*
 * Exercises the vertical, horizontal and grid layout groups on small hand-built trees, comparing
 * the resulting rectangles with sums worked out from spacing, padding and cell size. Each test
 * configures a group, adds children, and calls Step() so that the layout pass runs before anything
 * is measured. Later edits, such as hiding a row or turning on expansion, need another Step()
 * before their effect is checked. Edges are compared in the parent's local space, which keeps the
 * canvas scale out of the numbers.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace hm::test {
namespace {

using Groups = UiTest;
namespace Ui = UiFactory;

// The rect is relative to the pivot, so adding the local position gives the edge in the parent's
// space whatever the pivot is. A row 100 high with a centred pivot at y = -80 has its top at -80 +
// 50 = -30.
float Top(RectTransform* rt) {
    return rt->localPosition().y + rt->rect().max.y;
}
float Left(RectTransform* rt) {
    return rt->localPosition().x + rt->rect().min.x;
}

// The rows of a list stack from the top with spacing and padding; hiding a row closes the gap
// on the next frame and a fitting list grows and shrinks with its rows.
TEST_F(Groups, VerticalListStacksActiveRows) {
    Canvas* canvas = MakeCanvas();
    // The height starts at zero, so the height measured later comes entirely from fitToContent.
    RectTransform* list = Ui::CreateElement("List", canvas->transform(), {0.5f, 1.f}, {600.f, 0.f});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10.f;
    group->padding = {20.f, 20.f, 30.f, 40.f};
    group->controlChildCrossSize = true;
    group->fitToContent = true;
    const float heights[] = {100.f, 150.f, 100.f};
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = Ui::CreateElement("Row", list, {0.5f, 0.5f}, {50.f, heights[i]});
        // Pivots stay where the row put them (pop-in scales turn about the middle).
        rows[i]->SetPivot({0.5f, 0.5f});
    }
    Step();
    // The list is pivoted at its top edge, so this value stays valid after the list shrinks and
    // can be reused below.
    const float listTop = list->rect().max.y;
    EXPECT_FLOAT_EQ(list->rect().height(), 30.f + 100.f + 10.f + 150.f + 10.f + 100.f + 40.f);
    EXPECT_FLOAT_EQ(Top(rows[0]), listTop - 30.f);
    EXPECT_FLOAT_EQ(Top(rows[1]), listTop - 30.f - 110.f);
    EXPECT_FLOAT_EQ(Top(rows[2]), listTop - 30.f - 110.f - 160.f);
    for (RectTransform* r : rows) {
        // Controlling the cross size replaces the authored width of 50 with the list's width less
        // its side padding: 600 - 20 - 20.
        EXPECT_FLOAT_EQ(r->rect().width(), 560.f);
        EXPECT_FLOAT_EQ(Left(r), list->rect().min.x + 20.f);
        EXPECT_EQ(r->pivot(), glm::vec2(0.5f, 0.5f));
    }
    rows[1]->gameObject()->SetActive(false);
    Step();
    // Hiding the middle row removes its 150 units and one gap of 10, so the last row rises by 160.
    EXPECT_FLOAT_EQ(Top(rows[2]), listTop - 30.f - 110.f);
    EXPECT_FLOAT_EQ(list->rect().height(), 30.f + 100.f + 10.f + 100.f + 40.f);
}

TEST_F(Groups, HorizontalRowAlignsAndExpands) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = Ui::CreateElement("Row", canvas->transform(), {0.5f, 0.5f}, {1000.f, 200.f});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 20.f;
    group->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Ui::CreateElement("A", row, {0.5f, 0.5f}, {100.f, 80.f});
    RectTransform* b = Ui::CreateElement("B", row, {0.5f, 0.5f}, {200.f, 120.f});
    Step();
    // 320 units of content centred in 1000: starts 340 in from the left.
    EXPECT_FLOAT_EQ(Left(a), -500.f + 340.f);
    EXPECT_FLOAT_EQ(Left(b), -500.f + 340.f + 120.f);
    EXPECT_FLOAT_EQ(b->localPosition().y, 0.f);
    group->childForceExpand = true;
    Step();
    // With expansion the two widths and the single gap fill the whole row, which leaves no slack
    // for the centred alignment to distribute.
    EXPECT_FLOAT_EQ(a->rect().width() + b->rect().width() + 20.f, 1000.f);
    EXPECT_FLOAT_EQ(Left(a), -500.f);
}

TEST_F(Groups, GridFillsRowsAndSkipsIgnoredChildren) {
    Canvas* canvas = MakeCanvas();
    // 340 is exactly three cells and two gaps, 3 * 100 + 2 * 20, so the column count is tested at
    // its boundary.
    RectTransform* grid = Ui::CreateElement("Grid", canvas->transform(), {0.5f, 0.5f}, {340.f, 100.f});
    auto* group = grid->gameObject()->AddComponent<GridLayoutGroup>();
    group->cellSize = {100.f, 50.f};
    group->spacing = {20.f, 10.f};
    group->fitToContent = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Ui::CreateElement("Cell", grid, {0.5f, 0.5f}, {1.f, 1.f}));
    RectTransform* badge = Ui::CreateElement("Badge", grid, {1.f, 1.f}, {30.f, 30.f});
    badge->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Step();
    // Three columns fit 340 units; seven cells make three rows.
    EXPECT_FLOAT_EQ(grid->rect().height(), 3 * 50.f + 2 * 10.f);
    // Index 4 is the second column of the second row, one step of 100 + 20 across and one of 50 +
    // 10 down.
    EXPECT_FLOAT_EQ(Left(cells[4]), grid->rect().min.x + 120.f);
    EXPECT_FLOAT_EQ(Top(cells[4]), grid->rect().max.y - 60.f);
    EXPECT_FLOAT_EQ(Top(cells[6]), grid->rect().max.y - 120.f);
    EXPECT_EQ(cells[6]->rect().size(), glm::vec2(100.f, 50.f));
    EXPECT_EQ(badge->anchorMin(), glm::vec2(1.f, 1.f));
}

}  // namespace
}  // namespace hm::test
