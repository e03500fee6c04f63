#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace hm {

class Graphic;

// Base of the controls (Button, Toggle, Slider): whether they react, and the tint of their
// graphic by state. A control reacts only while its own flag and every CanvasGroup above it
// are interactable; otherwise it shows disabledColor.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the Graphic on the same object unless set
    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    // Held down by the pointer, with the pointer still over it.
    bool isPressed() const { return pointerDown_ && pointerInside_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    // Applies the tint of the current state to the target graphic now.
    void RefreshTint();

protected:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace hm
