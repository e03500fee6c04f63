#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace hm {

class RectTransform;

struct Padding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

// Per-child settings for layout groups: leave the child out, or give its preferred size
// (negative: use the child's own size).
class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
};

// Base of the groups that place their active children (rows of a list, grids of icons). A
// group re-arranges every frame before drawing, so activating or hiding a child closes the gap
// at once. With fitToContent the group also resizes itself to its content along its growing
// axis (a scrolling list's content).
class LayoutGroup : public Component {
public:
    LayoutGroup();
    ~LayoutGroup() override;
    LayoutGroup(const LayoutGroup&) = delete;
    LayoutGroup& operator=(const LayoutGroup&) = delete;

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitToContent = false;

    virtual void Arrange() = 0;

    // Arranges every enabled group under root that is active in the hierarchy, inner groups
    // first, then in hierarchy order (a group after the groups of its earlier siblings' trees).
    static void LayoutTree(GameObject* root);

protected:
    RectTransform* self() const;
    std::vector<RectTransform*> LayoutChildren() const;
    static glm::vec2 PreferredSize(RectTransform* child);
    // Places a child by its top-left corner, measured from the group's top-left corner.
    static void PlaceChild(RectTransform* child, glm::vec2 fromTopLeft, glm::vec2 size);
};

// Children in a column (VerticalLayoutGroup) or a row (HorizontalLayoutGroup).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    // Size the children across the group's other axis (a column's width, a row's height).
    bool controlChildCrossSize = false;
    // Share the free length along the group's axis among the children.
    bool childForceExpand = false;

    void Arrange() override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Children in cells of one size, filled row by row from the top left.
class GridLayoutGroup final : public LayoutGroup {
public:
    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f};
    // Columns; 0 fits as many as the width allows.
    int columnCount = 0;

    void Arrange() override;
};

}  // namespace hm
