/*
 * Turns pointer events into two flags, pointerDown_ and pointerInside_, and picks the graphic's
 * tint from them. A press counts only while the control can react, but release, enter and exit are
 * recorded regardless of that.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace hm {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Evaluate(gameObject()).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (!IsInteractable())
        g->SetTint(disabledColor);
    else if (isPressed())
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

// Runs each frame because interactable is a plain field and a CanvasGroup above can change without
// any call reaching this object.
void Selectable::LateUpdate() {
    RefreshTint();
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    pointerInside_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    RefreshTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    RefreshTint();
}

}  // namespace hm
