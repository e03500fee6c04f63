/*
 * Moves a content element behind a viewport by drag, wheel or code, and lets it glide or spring
 * back after release. View and content bounds are both taken in the space of the content's parent,
 * and CalculateOffset derives from them the correction that brings the content back within its
 * limits. Dragging places the content relative to where the drag began, while LateUpdate tracks
 * velocity and later spends it. Drag, wheel and glide end in SetContentPosition, which holds
 * disabled axes still and reports changes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace hm {
namespace {

// How far content follows a pull past its end: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // The result approaches viewSize but never reaches it: with a view of 100, a pull of 100 past
    // the end moves the content about 35.5.
    return (1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped approach to target within about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long frame only gives a
    // smaller factor.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        speed = 0.f;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return {};
    Transform* space = c->parent();
    // The view's own rectangle is already in the space wanted, so no matrices are needed.
    if (space == view) return view->rect();
    const glm::mat4 toSpace = space ? space->worldToLocalMatrix() : glm::mat4(1.f);
    // Starts inside out so the first corner replaces both limits. A rotated view gives the box
    // around its corners.
    Rect b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec3& corner : view->GetWorldCorners()) {
        const glm::vec2 p(toSpace * glm::vec4(corner, 1.f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    const Rect r = c->rect();
    const glm::vec2 scale(c->localScale());
    const glm::vec2 at(c->localPosition());
    // The pivot is the local origin, so the scaled rectangle is added to the position: at 50, a
    // min of -20 with scale 2 gives 10.
    return {at + r.min * scale, at + r.max * scale};
}

// Tests a proposed move of delta without making it. Zero means that no correction is needed.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.f};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect view = ViewBounds();
    Rect c = ContentBounds();
    c.min += delta;
    c.max += delta;
    // Content narrower than the view rests on the left edge: in a view 0..100, content at -10..50
    // is moved by min(50, 10) = 10.
    if (horizontal) {
        if (c.min.x > view.min.x)
            offset.x = view.min.x - c.min.x;
        else if (c.max.x < view.max.x)
            offset.x = std::min(view.max.x - c.max.x, view.min.x - c.min.x);
    }
    // The top edge is tested first, so content shorter than the view rests at the top.
    if (vertical) {
        if (c.max.y < view.max.y)
            offset.y = view.max.y - c.max.y;
        else if (c.min.y > view.min.y)
            offset.y = std::max(view.min.y - c.min.y, view.max.y - c.max.y);
    }
    return offset;
}

// Works in the content's parent space, so a difference of two results can be added to an anchored
// position.
glm::vec2 ScrollRect::PointerToLocal(glm::vec2 screen) const {
    RectTransform* c = content.Get();
    Transform* space = c ? c->parent() : nullptr;
    const glm::mat4 toSpace = space ? space->worldToLocalMatrix() : glm::mat4(1.f);
    return glm::vec2(toSpace * glm::vec4(screen, 0.f, 1.f));
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const glm::vec2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    // Without a change listeners are not called, so a repeated position raises no event.
    if (position == now) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    // A press catches a list that is still gliding.
    StopMovement();
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {0.f, 0.f};
    // From where the finger went down, so the content stays under it from the first pixel.
    pointerStart_ = PointerToLocal(data.pressPosition);
    // OnDrag measures from these two saved points, not from the previous event, so rounding and
    // edge corrections do not build up.
    contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_ || !content) return;
    glm::vec2 position = contentStart_ + (PointerToLocal(data.position) - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The position now sits at the limit. The offset points back against the pull, so subtracting
    // its damped size lets the content go part of the way past.
    if (movementType == MovementType::Elastic) {
        const glm::vec2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // The velocity is kept, and LateUpdate turns it into the glide.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    if (!content) return;
    glm::vec2 delta = data.scrollDelta;
    // The wheel moves the content down to show what is above.
    delta.y = -delta.y;
    // A list that scrolls only vertically also follows a sideways wheel when that is the larger
    // movement.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // The full correction applies to elastic lists too, so the wheel stops at the end without
    // stretching past it.
    if (movementType != MovementType::Unrestricted)
        position += CalculateOffset(position - content->anchoredPosition());
    StopMovement();
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Unscaled time keeps lists moving when game time is slowed or stopped. A zero step is refused
    // below, since the velocity estimate divides by it.
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.f) return;
    const glm::vec2 offset = CalculateOffset({0.f, 0.f});
    glm::vec2 position = c->anchoredPosition();
    if (!dragging_ && (offset != glm::vec2(0.f) || velocity_ != glm::vec2(0.f))) {
        for (int axis = 0; axis < 2; ++axis) {
            // Past an end the spring takes over from inertia on that axis, starting from the
            // current velocity.
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float speed = velocity_[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.f) speed = 0.f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // The rate is the share of velocity left after one second, whatever the frame
                // rate: at 0.1, a speed of 1000 falls to 100.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        // The step may have crossed an end, so it is cut back before it is applied.
        if (movementType == MovementType::Clamped) {
            const glm::vec2 clamp = CalculateOffset(position - c->anchoredPosition());
            position += clamp;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        const glm::vec2 now = c->anchoredPosition();
        const glm::vec2 frameVelocity = (now - previousPosition_) / dt;
        // Blends towards the latest frame's speed so one uneven frame does not decide the glide: a
        // step of 0.02 s closes 20% of the gap.
        velocity_ += (frameVelocity - velocity_) * std::min(1.f, dt * 10.f);
    }
    // Recorded outside drags too, so the first frame of a drag does not count earlier movement.
    previousPosition_ = c->anchoredPosition();
}

float ScrollRect::Normalized(int axis) const {
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    const float room = c.size()[axis] - view.size()[axis];
    // Content that fits has nowhere to scroll and reports its resting end: 1 (top) or 0 (left).
    if (room <= 0.f) return axis == 1 ? 1.f : 0.f;
    // With content 300 and a view of 100 the room is 200: aligned lower edges give 0, and content
    // reaching 200 below the view gives 1.
    return std::clamp((view.min[axis] - c.min[axis]) / room, 0.f, 1.f);
}

void ScrollRect::SetNormalized(int axis, float t) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float room = bounds.size()[axis] - view.size()[axis];
    if (room <= 0.f) return;
    // The inverse of Normalized: with room 200 and the view at 0, t = 0.5 wants a min of -100, so
    // content at -40 moves by -60.
    const float wantedMin = view.min[axis] - std::clamp(t, 0.f, 1.f) * room;
    glm::vec2 position = c->anchoredPosition();
    position[axis] += wantedMin - bounds.min[axis];
    // Bypasses SetContentPosition, so onValueChanged is not raised and a disabled axis can still
    // be set.
    c->SetAnchoredPosition(position);
    // Otherwise a glide in progress would carry the content away from the position just set.
    velocity_[axis] = 0.f;
}

float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float t) {
    SetNormalized(1, t);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    SetNormalized(0, t);
}

}  // namespace hm
