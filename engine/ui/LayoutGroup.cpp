/*
 * Arranges child rectangles in rows, columns and grids. Groups register themselves in a global
 * list on construction; LayoutTree picks the active ones under a root, sorts them so that groups
 * further down a branch come first, and calls Arrange on each. That order matters because a group
 * with fitToContent resizes itself, and the group above it then measures the new size. Each
 * Arrange collects its children, works out their sizes, fits its own rectangle if asked and only
 * then places them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hm {
namespace {

// Offset of a block of the given size inside the available length, by alignment (0 start,
// 1 centre, 2 end).
float Align(int where, float available, float used) {
    // A block of 60 in a length of 100 starts at 0, 20 or 40. One that is too long overhangs: 120
    // in 100 starts at -10 when centred.
    if (where == 1) return (available - used) * 0.5f;
    if (where == 2) return available - used;
    return 0.f;
}

// The first enabled LayoutElement of an object (a final class: an exact type test finds it).
const LayoutElement* ElementOf(const GameObject& o) {
    for (const auto& owned : o.components()) {
        const Component& c = *owned;
        // The search ends at the first LayoutElement; if that one is disabled, the object counts
        // as having none.
        if (typeid(c) == typeid(LayoutElement))
            return c.enabled() ? static_cast<const LayoutElement*>(&c) : nullptr;
    }
    return nullptr;
}

// Every group that exists: a layout pass visits the groups, not every element of the tree.
std::vector<LayoutGroup*>& AllGroups() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

}  // namespace

LayoutGroup::LayoutGroup() {
    AllGroups().push_back(this);
}

// A group left in the list after its destruction would be read through a dangling pointer by the
// next LayoutTree.
LayoutGroup::~LayoutGroup() {
    std::erase(AllGroups(), this);
}

void LayoutGroup::LayoutTree(GameObject* root) {
    if (!root || !root->activeInHierarchy()) return;
    // Each group's place in the tree: the sibling indices from root down to its object, then
    // its index among the object's components.
    struct Entry {
        LayoutGroup* group;
        // path is where the group's run starts in paths: its component index, followed by depth
        // sibling indices.
        size_t path, depth;
    };
    // Static so that their capacity is reused from pass to pass. An Arrange must therefore not
    // lead back into LayoutTree, which would clear the entries while the last loop walks them.
    static std::vector<Entry> entries;
    static std::vector<size_t> paths;
    entries.clear();
    paths.clear();
    for (LayoutGroup* g : AllGroups()) {
        GameObject* o = g->gameObject();
        if (!o || !g->enabled() || !o->activeInHierarchy()) continue;
        const size_t start = paths.size();
        const auto& components = o->components();
        paths.push_back(size_t(
            std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == g; }) -
            components.begin()));
        const GameObject* node = o;
        for (const GameObject* parent; node != root && (parent = node->parentObject()); node = parent) {
            const auto& siblings = parent->children();
            paths.push_back(size_t(std::find_if(siblings.begin(), siblings.end(),
                                                [&](const auto& c) { return c.get() == node; }) -
                                   siblings.begin()));
        }
        // The climb ran out of parents without meeting root, so the group is in another tree and
        // its indices are dropped.
        if (node != root) {
            paths.resize(start);
            continue;
        }
        // Stored leaf first: reverse to root first, the component index last.
        std::reverse(paths.begin() + long(start) + 1, paths.end());
        // A group that is component 2 of child 0 of root's child 3 is stored as 2, 3, 0 with a
        // depth of 2.
        entries.push_back({g, start, paths.size() - start - 1});
    }
    // The order of a walk that arranges an object's groups after everything below it.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Skips the component index, which counts only between groups of the same object.
        const size_t* pa = paths.data() + a.path + 1;
        const size_t* pb = paths.data() + b.path + 1;
        const size_t common = std::min(a.depth, b.depth);
        for (size_t i = 0; i < common; ++i)
            if (pa[i] != pb[i]) return pa[i] < pb[i];
        // Equal so far means one object is above the other, and the deeper goes first: the paths
        // (1), (1, 0) and (2) sort as (1, 0), (1), (2).
        if (a.depth != b.depth) return a.depth > b.depth;
        return paths[a.path] < paths[b.path];
    });
    for (const Entry& e : entries) e.group->Arrange();
}

RectTransform* LayoutGroup::self() const {
    return RectTransform::Of(transform());
}

// Children passed over here take up no slot or spacing, so the rest close up; those returned keep
// their sibling order.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject()->children()) {
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        if (const LayoutElement* e = ElementOf(*child); e && e->ignoreLayout) continue;
        if (RectTransform* rt = RectTransform::Of(child->transform())) out.push_back(rt);
    }
    return out;
}

glm::vec2 LayoutGroup::PreferredSize(RectTransform* child) {
    // A negative preference leaves the child's current size on that axis, while 0 is a real size
    // and is applied.
    glm::vec2 size = child->rect().size();
    if (const LayoutElement* e = ElementOf(*child->gameObject())) {
        if (e->preferredWidth >= 0.f) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0.f) size.y = e->preferredHeight;
    }
    return size;
}

void LayoutGroup::PlaceChild(RectTransform* child, glm::vec2 fromTopLeft, glm::vec2 size) {
    // With both anchors on the parent's top-left corner, the size delta is the size itself and the
    // position is measured from that corner.
    if (child->anchorMin() != glm::vec2(0.f, 1.f) || child->anchorMax() != glm::vec2(0.f, 1.f))
        child->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    child->SetSizeDelta(size);
    const glm::vec2 pivot = child->pivot();
    // The position is that of the pivot, and y changes sign because layout measures downwards: a
    // 100 by 40 child with a centred pivot, placed at (10, 20), gets (60, -40).
    child->SetAnchoredPosition(
        {fromTopLeft.x + pivot.x * size.x, -(fromTopLeft.y + (1.f - pivot.y) * size.y)});
}

void LinearLayoutGroup::Arrange() {
    RectTransform* rt = self();
    if (!rt) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    // Used as vector indices, 0 for x and 1 for y, so the same code serves rows and columns.
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const float padMainStart = vertical_ ? padding.top : padding.left;
    const float padMainEnd = vertical_ ? padding.bottom : padding.right;
    const float padCrossStart = vertical_ ? padding.left : padding.top;
    const float padCrossEnd = vertical_ ? padding.right : padding.bottom;

    std::vector<glm::vec2> sizes;
    float total = 0.f;
    for (RectTransform* c : children) {
        sizes.push_back(PreferredSize(c));
        total += sizes.back()[main];
    }
    if (!children.empty()) total += spacing * float(children.size() - 1);

    // Must come before the rectangle is read below, as the inner lengths depend on it. Children of
    // 50 and 70 with a spacing of 10 total 130, and paddings of 5 make the rectangle 140.
    if (fitToContent) rt->SetSizeWithCurrentAnchors(main, total + padMainStart + padMainEnd);
    const glm::vec2 size = rt->rect().size();
    const float innerMain = size[main] - padMainStart - padMainEnd;
    const float innerCross = size[cross] - padCrossStart - padCrossEnd;

    // Spare length is shared equally: with 190 inside and a total of 130, children of 50 and 70
    // become 80 and 100. When there is too little room nothing is shrunk.
    if (childForceExpand && !children.empty() && innerMain > total) {
        const float extra = (innerMain - total) / float(children.size());
        for (glm::vec2& s : sizes) s[main] += extra;
        total = innerMain;
    }
    // The alignment counts through a three by three grid row by row: 5 is column 2 (end) and row 1
    // (centre).
    const int column = int(childAlignment) % 3;
    const int row = int(childAlignment) / 3;
    // Along a column the rows of the alignment grid are the main axis, along a row the columns.
    const int mainAlign = vertical_ ? row : column;
    const int crossAlign = vertical_ ? column : row;
    float pos = padMainStart + Align(mainAlign, innerMain, total);
    for (size_t i = 0; i < children.size(); ++i) {
        glm::vec2 s = sizes[i];
        // Replaces the child's own cross size; the clamp covers padding wider than the rectangle.
        if (controlChildCrossSize) s[cross] = std::max(0.f, innerCross);
        glm::vec2 at;
        at[main] = pos;
        at[cross] = padCrossStart + Align(crossAlign, innerCross, s[cross]);
        PlaceChild(children[i], at, s);
        pos += s[main] + spacing;
    }
}

void GridLayoutGroup::Arrange() {
    RectTransform* rt = self();
    if (!rt) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    const float innerWidth = rt->rect().width() - padding.left - padding.right;
    int columns = columnCount;
    // A row of n cells has n - 1 gaps, so one spacing is added to the width before dividing: 320
    // wide with cells of 100 and a spacing of 10 gives 330 / 110 = 3. A width too small for one
    // cell still gets one column, and the divisor is kept from reaching zero.
    if (columns <= 0)
        columns =
            std::max(1, int(std::floor((innerWidth + spacing.x) / std::max(1.f, cellSize.x + spacing.x))));
    const int count = int(children.size());
    // Rounds up, so 7 children in 3 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    // Two children in five columns make a block two cells wide, so alignment centres the cells
    // that are there and not the empty columns.
    const int usedColumns = std::min(columns, std::max(count, 1));
    const glm::vec2 block{float(usedColumns) * cellSize.x + float(std::max(usedColumns - 1, 0)) * spacing.x,
                          float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y};
    // Only the height is fitted, since the column count was worked out from the width.
    if (fitToContent) rt->SetSizeWithCurrentAnchors(1, block.y + padding.top + padding.bottom);
    const glm::vec2 size = rt->rect().size();
    const glm::vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const int column = int(childAlignment) % 3;
    const int row = int(childAlignment) / 3;
    const glm::vec2 origin{padding.left + Align(column, inner.x, block.x),
                           padding.top + Align(row, inner.y, block.y)};
    // Fills row by row: with 3 columns, child 4 goes to column 1 of row 1. Every child gets
    // cellSize, whatever its preferred size.
    for (int i = 0; i < count; ++i) {
        const glm::vec2 cell{float(i % columns), float(i / columns)};
        PlaceChild(children[size_t(i)], origin + cell * (cellSize + spacing), cellSize);
    }
}

}  // namespace hm
