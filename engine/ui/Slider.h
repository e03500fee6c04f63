#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hm {

class RectTransform;

// A value between minValue and maxValue picked by pressing or dragging along a track. The
// fill rectangle's anchors stretch to the value and the handle's anchors follow it; both
// are children of the track area (the fill's or handle's parent).
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData&) override {}

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screen);
    RectTransform* TrackArea() const;

    float value_ = 0.f;
};

}  // namespace hm
