#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace hm {

class RectTransform;

// A scrolling view: content (a child of the viewport) is dragged, flung and wheeled along the
// enabled axes, and springs back when pulled past its ends. The viewport should carry a
// RectMask2D so the content is clipped to it. Runs on unscaled time, so lists still scroll
// while the game is paused.
class ScrollRect : public Component, public PointerDownHandler, public DragHandler, public ScrollHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when null
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    float scrollSensitivity = 60.f;   // canvas units per wheel line
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0.f, 0.f}; }
    // 0 at the bottom (left), 1 at the top (right) of the content.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);

    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

private:
    RectTransform* View() const;
    // Both rectangles in the space of the content's parent.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    glm::vec2 PointerToLocal(glm::vec2 screen) const;
    void SetContentPosition(glm::vec2 position);
    void SetNormalized(int axis, float t);
    float Normalized(int axis) const;

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.f};
    glm::vec2 contentStart_{0.f};
    glm::vec2 velocity_{0.f};
    glm::vec2 previousPosition_{0.f};
};

}  // namespace hm
