/*
 * Works out where an element sits under its parent from anchors, pivot, size and anchored
 * position, and keeps that in step with the local position held by Transform. A setter such as
 * SetPivot first syncs, turning an outside move into an anchored position, then changes its field,
 * repositions the element and re-places the children. The shared test is placed_ against the local
 * x, y: a difference means something else moved the element. New and reparented elements wait in
 * one list until PlaceNewUnder lays them out.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"

namespace hm {
namespace {

// Elements created or moved to another parent since they were last placed.
std::vector<RectTransform*>& Unplaced() {
    static std::vector<RectTransform*> list;
    return list;
}

}  // namespace

RectTransform::RectTransform() {
    MarkUnplaced();
}

RectTransform::~RectTransform() {
    // The list holds raw pointers, so a waiting element must take itself out before it dies.
    if (unplaced_) std::erase(Unplaced(), this);
}

void RectTransform::MarkUnplaced() {
    if (unplaced_) return;
    unplaced_ = true;
    Unplaced().push_back(this);
}

void RectTransform::OnParentChanged() {
    MarkUnplaced();
}

void RectTransform::PlaceNewUnder(const GameObject* root) {
    std::vector<RectTransform*>& list = Unplaced();
    if (list.empty()) return;
    // Placing may create elements; those wait for the next pass.
    std::vector<RectTransform*> due;
    // The walk starts at the element's own object, so root itself qualifies. Elements outside root
    // stay listed for a later call.
    std::erase_if(list, [&](RectTransform* rt) {
        for (const GameObject* o = rt->gameObject(); o; o = o->parentObject())
            if (o == root) {
                due.push_back(rt);
                return true;
            }
        return false;
    });
    // Flags are cleared before any placing: an element marked again meanwhile would otherwise
    // return early from MarkUnplaced and miss the next pass.
    for (RectTransform* rt : due) rt->unplaced_ = false;
    for (RectTransform* rt : due) rt->ApplyLayout();
}

// Climbs through rect() until a parent is no RectTransform. That parent counts as an empty
// rectangle at its origin, so sizeDelta alone sets the size.
Rect RectTransform::ParentRect() const {
    if (auto* p = Of(parent())) return p->rect();
    return {};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks a point between the anchors: with a parent from 0 to 200 and anchors 0.25
    // and 0.75, pivot 0 gives 50 and pivot 1 gives 150.
    return parentRect.min + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Sync() const {
    const glm::vec3 local = localPosition();
    // Checked before ParentRect(), which may climb the whole tree.
    if (local.x == placed_.x && local.y == placed_.y) return;
    SyncWith(ParentRect());
}

void RectTransform::SyncWith(const Rect& parentRect) const {
    const glm::vec3 local = localPosition();
    if (local.x == placed_.x && local.y == placed_.y) return;
    // The inverse of RepositionWith, so placing the element again under the same rectangle leaves
    // it where it was moved.
    anchoredPosition_ = glm::vec2(local) - AnchorReference(parentRect);
    placed_ = glm::vec2(local);
}

void RectTransform::Reposition() {
    RepositionWith(ParentRect());
}

void RectTransform::RepositionWith(const Rect& parentRect) {
    const glm::vec2 xy = AnchorReference(parentRect) + anchoredPosition_;
    const glm::vec3 local = localPosition();
    // An unchanged position is not written again, and z stays as the Transform side set it.
    if (local.x != xy.x || local.y != xy.y) SetLocalPosition({xy.x, xy.y, local.z});
    placed_ = xy;
}

// Skips a child with a plain Transform: elements below it measure from an empty rectangle, so this
// change cannot shift them.
void RectTransform::SyncChildren() const {
    for (const auto& child : gameObject()->children())
        if (auto* rt = Of(child->transform())) {
            rt->Sync();
            rt->SyncChildren();
        }
}

void RectTransform::ApplyChildren() {
    const Rect own = rect();
    for (const auto& child : gameObject()->children())
        if (auto* rt = Of(child->transform())) rt->ApplyLayoutWith(own);
}

void RectTransform::ApplyLayout() {
    ApplyLayoutWith(ParentRect());
}

// The parent's rectangle is handed down, so a pass over a tree computes each rectangle once.
void RectTransform::ApplyLayoutWith(const Rect& parentRect) {
    // Sync comes first, or repositioning would overwrite an outside move.
    SyncWith(parentRect);
    RepositionWith(parentRect);
    const Rect own = RectWith(parentRect);
    for (const auto& child : gameObject()->children())
        if (auto* rt = Of(child->transform())) rt->ApplyLayoutWith(own);
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    anchoredPosition_ = v;
    Reposition();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Must run before the fields change, because children sync against rect(), which is computed
    // from them.
    SyncChildren();
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Reposition();
    ApplyChildren();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    SyncChildren();
    Sync();
    pivot_ = v;
    // The anchored position is kept, so the rectangle shifts: at width 100, pivot 0 to 1 turns the
    // local span 0..100 into -100..0.
    Reposition();
    ApplyChildren();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    SyncChildren();
    Sync();
    sizeDelta_ = v;
    Reposition();
    ApplyChildren();
}

void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    const glm::vec2 size = offsetMax - offsetMin;
    SetSizeDelta(size);
    SetAnchoredPosition(offsetMin + size * pivot_);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // Right and top margins point inward, hence the minus: margins of 10 in a parent 200 wide give
    // a sizeDelta of -20 and a width of 180.
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    // The element itself needs no Sync, since its anchored position is replaced below.
    SyncChildren();
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    Reposition();
    ApplyChildren();
}

Rect RectTransform::rect() const {
    return RectWith(ParentRect());
}

Rect RectTransform::RectWith(const Rect& parentRect) const {
    const glm::vec2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    const glm::vec2 min = -pivot_ * size;
    return {min, min + size};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    glm::vec2 delta = sizeDelta_;
    const float parentSize = ParentRect().size()[axis];
    // Solves RectWith for sizeDelta: 150 wanted in a parent of 200 with anchors 0.25 and 0.75
    // gives 150 - 100 = 50.
    delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.f, 1.f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 point) const {
    // Testing in local space takes the element's rotation and scale into account.
    const glm::mat4 inv = glm::inverse(localToWorldMatrix());
    const glm::vec4 local = inv * glm::vec4(point, 0.f, 1.f);
    return rect().Contains(glm::vec2(local));
}

}  // namespace hm
