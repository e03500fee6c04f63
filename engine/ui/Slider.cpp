/*
 * Keeps value_ within the range and mirrors it in the anchors of the fill and handle. Pointer
 * presses and drags become a 0 to 1 position along the track in SetFromPointer, then pass through
 * SetNormalizedValue and SetValue to SetValueWithoutNotify, which clamps, stores and updates the
 * anchors. SetValue alone raises onValueChanged; Start takes the quiet path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hm {

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN compares false with everything and would pass through clamp, so it is replaced first;
    // infinities also become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // Also holds for a range that runs down: from 10 to 0, a value of 2.5 gives 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding, so a drag from 2.1 to 2.4 in whole numbers raises no
    // event.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::Start() {
    SetValueWithoutNotify(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // Reversed at 0.25, the fill covers 0.75 to 1 and the handle sits at 0.75.
        lo[axis] = reversed ? 1.f - t : 0.f;
        hi[axis] = reversed ? 1.f : t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = reversed ? 1.f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::TrackArea() const {
    for (RectTransform* part : {fillRect.Get(), handleRect.Get()})
        if (part)
            if (auto* area = dynamic_cast<RectTransform*>(part->parent())) return area;
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::SetFromPointer(glm::vec2 screen) {
    RectTransform* area = TrackArea();
    if (!area) return;
    const glm::vec2 local(glm::inverse(area->localToWorldMatrix()) * glm::vec4(screen, 0.f, 1.f));
    const Rect r = area->rect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    const float extent = r.size()[axis];
    if (extent <= 0.f) return;
    // With r.min at -100 and an extent of 200, local 50 gives 0.75, or 0.25 when reversed.
    float t = (local[axis] - r.min[axis]) / extent;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnBeginDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace hm
