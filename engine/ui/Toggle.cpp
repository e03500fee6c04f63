/*
 * Keeps an on/off state and mirrors it to the graphic's enabled flag; SetIsOn ignores unchanged
 * values and notifies listeners after the graphic is updated.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace hm {

void Toggle::Show() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::Start() {
    Show();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace hm
