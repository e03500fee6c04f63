#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace hm {

class GameObject;

// What the EventSystem tells a handler about the primary pointer. Positions are screen
// points (drawable pixels, origin bottom-left).
struct PointerEventData {
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    glm::vec2 delta{0.f};          // since the last event of this press
    glm::vec2 scrollDelta{0.f};    // wheel lines, for scroll handlers
    Ref<GameObject> pointerPress;  // the object that took the press
    bool dragging = false;
};

// Components implement the handlers they care about. An event goes to the first object, from
// the element under the pointer up through its parents, that has a component handling it, and
// then to every component on that object that does.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and a release on the same object without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

// The pointer left the object, or the press that was on it ended.
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

// Drags start once the pointer has moved past the EventSystem's threshold; a drag taken by a
// parent (a scrolling list) cancels the click of the control that was pressed.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace hm
