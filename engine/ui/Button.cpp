/*
 * Forwards pointer callbacks to the button's events, letting the Selectable base react to press,
 * release and exit before listeners run.
 */
#include "engine/ui/Button.h"

namespace hm {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& data) {
    Selectable::OnPointerUp(data);
    // Not gated, so a hold begun while interactable still ends if the button is disabled
    // meanwhile.
    onPointerUp.Invoke();
}

void Button::OnPointerExit(const PointerEventData& data) {
    Selectable::OnPointerExit(data);
    onPointerExit.Invoke();
}

}  // namespace hm
