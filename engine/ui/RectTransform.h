#pragma once

#include <array>
#include <typeinfo>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace hm {

// The transform of every interface element: a rectangle placed relative to its parent's
// rectangle. Anchors (fractions of the parent's rectangle) pin the element's corners; sizeDelta
// is how much bigger than the anchored area it is; the pivot (a fraction of its own rectangle)
// is the point that anchoredPosition places and that rotation and scale turn about.
//
// The element's local position stays the truth for the Transform side (world position, moves and
// tweens through Transform all work); anchoredPosition is kept in step with it, and when the
// parent's rectangle changes the element keeps its anchoredPosition. Under an overlay canvas,
// world space is drawable pixels with the origin at the bottom-left corner.
class RectTransform final : public Transform {
public:
    RectTransform();
    ~RectTransform() override;
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    // The transform as a RectTransform, or null: an exact type test, cheaper than a cast on the
    // paths every frame takes.
    static RectTransform* Of(Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
    }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);

    // Lower-left and upper-right corners relative to the anchors.
    glm::vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.f) - pivot_); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

    // Common placements: fill the parent with margins (left, bottom, right, top), or a fixed size
    // at an anchor point with the pivot on it.
    void Stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.f));

    // The rectangle in local space (the pivot at the origin) and its size.
    Rect rect() const;
    // The rectangle this element has under a parent rectangle, so a pass over a tree can hand
    // rectangles down instead of asking each parent again.
    Rect RectWith(const Rect& parentRect) const;
    glm::vec2 size() const { return rect().size(); }
    // Sets the size along one axis (0 x, 1 y), whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Whether a world-space point (a screen point under an overlay canvas) falls inside.
    bool ContainsWorldPoint(glm::vec2 point) const;

    // Re-places this element after its parent's rectangle changed, and its children after it.
    void ApplyLayout();

    // Places the elements created or moved to another parent since the last layout that are now
    // under root (and their children), as a full pass over root would. Everything else keeps
    // its place between layouts, since every change of a rectangle re-places its children.
    static void PlaceNewUnder(const GameObject* root);

protected:
    void OnParentChanged() override;

private:
    void MarkUnplaced();
    Rect ParentRect() const;
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    // Picks up a local position written through the Transform side since the last placement.
    void Sync() const;
    void SyncWith(const Rect& parentRect) const;
    void Reposition();
    void RepositionWith(const Rect& parentRect);
    void ApplyLayoutWith(const Rect& parentRect);
    // Before this rectangle changes, everything below records where it stands (a move through
    // the Transform side stays relative to the rectangles it was made in); after it the children
    // re-place.
    void SyncChildren() const;
    void ApplyChildren();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
    mutable glm::vec2 anchoredPosition_{0.f};
    mutable glm::vec2 placed_{0.f};  // the local x, y this element last wrote or saw
    bool unplaced_ = false;          // waiting in the list of new and moved elements
};

}  // namespace hm
