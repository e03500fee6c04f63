#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEvents.h"

namespace hm {

class Canvas;
class GameObject;
class Graphic;
class WorldText;

// The interface's system in the World: it keeps the live canvases and world labels, lays the
// canvases out, and routes the primary pointer. At the input phase of each frame it latches
// Input and routes that frame's pointer events to the topmost element under the pointer (later
// canvases, then later elements, first); elements under a CanvasGroup that is transparent or
// does not block raycasts are passed over from the moment the group says so. It also forwards
// the window's events to Input. Created with the first canvas (or by Ensure).
class EventSystem : public WorldSystem {
public:
    EventSystem();
    ~EventSystem() override;

    // The system of the current World, or null.
    static EventSystem* current();
    static EventSystem& Ensure();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Root canvases in drawing order (sortingOrder, then enabling order).
    std::vector<Canvas*> canvases() const;
    void AddWorldText(WorldText* text);
    void RemoveWorldText(WorldText* text);
    const std::vector<WorldText*>& worldTexts() const { return worldTexts_; }

    struct RaycastHit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
    };
    // The topmost raycast target at a screen point, looked up now.
    RaycastHit Raycast(glm::vec2 screen) const;
    // Whether the pointer (or a given screen point) is over an element that takes touches.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(glm::vec2 screen) const;
    // Whether the current press (or the last one) began over the interface.
    bool pressStartedOverUI() const { return pressOverUI_; }
    // The object that took the current press, or null.
    GameObject* pressedObject() const { return press_.Get(); }

    // Movement, in drawable pixels, after which a press becomes a drag.
    float dragThreshold() const;

    void UpdateLayouts();
    void ProcessPointer();

    void BeginFrame() override;
    void AfterLateUpdate() override;

private:
    struct Entry {
        Canvas* canvas;
        uint64_t sequence;
    };
    void SetHovered(GameObject* hit);

    std::vector<Entry> canvases_;
    uint64_t sequence_ = 0;
    std::vector<WorldText*> worldTexts_;
    PointerEventData data_;
    Ref<GameObject> press_;
    Ref<GameObject> drag_;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    bool pressOverUI_ = false;
    bool pointerHeld_ = false;
    std::vector<Ref<GameObject>> hovered_;
    int windowHandler_ = 0;
};

}  // namespace hm
