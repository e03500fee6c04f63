#pragma once

#include <glm/gtc/matrix_transform.hpp>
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
};

namespace ui_detail {

inline glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.f), t.localScale());
}

// The axis-aligned screen bounds of an element's rectangle.
inline Rect ScreenBounds(const GameObject& o, const glm::mat4& m) {
    Rect bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
    if (auto* rt = dynamic_cast<const RectTransform*>(o.transform())) {
        const Rect r = rt->rect();
        for (glm::vec2 c : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
            const glm::vec2 p(m * glm::vec4(c, 0.f, 1.f));
            bounds.min = glm::min(bounds.min, p);
            bounds.max = glm::max(bounds.max, p);
        }
    }
    return bounds;
}

template <class Fn>
void Walk(GameObject& o, UiNodeState state, Fn& fn) {
    if (!o.activeSelf() || o.IsDestroyed()) return;
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            state.alpha *= g->alpha < 0.f ? 0.f : (g->alpha > 1.f ? 1.f : g->alpha);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    // A fully transparent subtree neither draws nor takes touches.
    if (state.alpha <= 0.f) return;
    fn(o, state);
    if (o.children().empty()) return;
    if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled())
        state.clip = state.clip.Intersect(ScreenBounds(o, state.localToScreen));
    const glm::mat4 parent = state.localToScreen;
    for (const auto& child : o.children()) {
        state.localToScreen = parent * LocalMatrix(*child->transform());
        Walk(*child, state, fn);
    }
}

}  // namespace ui_detail

// Visits every active element under a canvas in drawing order (parents before children,
// siblings in order) with the state inherited from above: fn(GameObject&, const UiNodeState&).
template <class Fn>
void WalkCanvas(Canvas& canvas, Fn&& fn) {
    GameObject* root = canvas.gameObject();
    if (!root->activeInHierarchy()) return;
    UiNodeState state;
    state.localToScreen = root->transform()->localToWorldMatrix();
    state.alpha = 1.f;
    // Groups above the canvas object count too.
    const CanvasGroup::State above =
        root->parentObject() ? CanvasGroup::Evaluate(root->parentObject()) : CanvasGroup::State{};
    state.alpha = above.alpha;
    state.interactable = above.interactable;
    state.blocksRaycasts = above.blocksRaycasts;
    ui_detail::Walk(*root, state, fn);
}

}  // namespace hm
