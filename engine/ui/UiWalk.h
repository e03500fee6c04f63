#pragma once

#include <typeinfo>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace hm {

// The state an element inherits from the elements above it.
struct UiNodeState {
    glm::mat4 localToScreen{1.f};
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    Rect clip{glm::vec2(-1e30f), glm::vec2(1e30f)};
    Rect rect;  // the element's own rectangle in local units (empty without a RectTransform)
};

namespace ui_detail {

// Translation × rotation × scale, as Transform composes it, without the general products.
inline glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    const glm::vec3 s = t.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t.localPosition(), 1.f);
    return m;
}

// The axis-aligned screen bounds of a local rectangle.
inline Rect ScreenBounds(const Rect& r, const glm::mat4& m) {
    Rect bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (glm::vec2 c : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
        const glm::vec2 p(m * glm::vec4(c, 0.f, 1.f));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

inline Rect RectUnder(const GameObject& o, const Rect& parentRect) {
    const RectTransform* rt = RectTransform::Of(o.transform());
    return rt ? rt->RectWith(parentRect) : Rect{};
}

// Applies an object's own groups to the state; false when the object is not shown (inactive,
// being destroyed, or fully transparent), so neither it nor anything below it draws or takes
// touches. Sets mask when the object clips its children.
inline bool Enter(const GameObject& o, UiNodeState& state, bool& mask) {
    if (!o.activeSelf() || o.IsDestroyed()) return false;
    mask = false;
    // The groups and masks are final classes, so an exact type test finds them; the first
    // component is always the transform.
    const auto& components = o.components();
    for (size_t i = 1; i < components.size(); ++i) {
        Component* c = components[i].get();
        const std::type_info& type = typeid(*c);
        if (type == typeid(CanvasGroup)) {
            auto* g = static_cast<CanvasGroup*>(c);
            if (!g->enabled()) continue;
            state.alpha *= g->alpha < 0.f ? 0.f : (g->alpha > 1.f ? 1.f : g->alpha);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        } else if (type == typeid(RectMask2D)) {
            mask = mask || c->enabled();
        }
    }
    return state.alpha > 0.f;
}

inline UiNodeState ChildState(const UiNodeState& state, bool mask, const GameObject& child) {
    UiNodeState s = state;
    if (mask) s.clip = s.clip.Intersect(ScreenBounds(state.rect, state.localToScreen));
    s.localToScreen = state.localToScreen * LocalMatrix(*child.transform());
    s.rect = RectUnder(child, state.rect);
    return s;
}

template <class Fn>
void Walk(GameObject& o, UiNodeState state, Fn& fn) {
    bool mask = false;
    if (!Enter(o, state, mask)) return;
    fn(o, state);
    for (const auto& child : o.children()) Walk(*child, ChildState(state, mask, *child), fn);
}

// Topmost first: later children (and their subtrees) before earlier ones, children before
// their parent. Stops as soon as fn returns true.
template <class Fn>
bool WalkTopmostFirst(GameObject& o, UiNodeState state, Fn& fn) {
    bool mask = false;
    if (!Enter(o, state, mask)) return false;
    const auto& children = o.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (WalkTopmostFirst(**it, ChildState(state, mask, **it), fn)) return true;
    return fn(o, state);
}

inline UiNodeState RootState(Canvas& canvas) {
    GameObject* root = canvas.gameObject();
    UiNodeState state;
    state.localToScreen = root->transform()->localToWorldMatrix();
    if (const RectTransform* rt = RectTransform::Of(root->transform())) state.rect = rt->rect();
    // Groups above the canvas object count too.
    if (GameObject* above = root->parentObject()) {
        const CanvasGroup::State s = CanvasGroup::Evaluate(above);
        state.alpha = s.alpha;
        state.interactable = s.interactable;
        state.blocksRaycasts = s.blocksRaycasts;
    }
    return state;
}

}  // namespace ui_detail

// Visits every shown element under a canvas in drawing order (parents before children,
// siblings in order) with the state inherited from above: fn(GameObject&, const UiNodeState&).
template <class Fn>
void WalkCanvas(Canvas& canvas, Fn&& fn) {
    GameObject* root = canvas.gameObject();
    if (!root->activeInHierarchy()) return;
    ui_detail::Walk(*root, ui_detail::RootState(canvas), fn);
}

// The same elements in the opposite order, topmost first, until fn returns true; returns
// whether it did.
template <class Fn>
bool WalkCanvasTopmostFirst(Canvas& canvas, Fn&& fn) {
    GameObject* root = canvas.gameObject();
    if (!root->activeInHierarchy()) return false;
    return ui_detail::WalkTopmostFirst(*root, ui_detail::RootState(canvas), fn);
}

}  // namespace hm
