#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hm {

// A pressable control. onClick runs when a press and its release both land on the button
// while it is interactable; onPointerDown (when interactable), onPointerUp and onPointerExit
// report the press itself, for press-and-hold behaviours.
class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    UiEvent<> onPointerExit;

    // Runs onClick as a tap would (nothing when not interactable).
    void Click();

    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
};

}  // namespace hm
