#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hm {

// An on/off control (a check box or a switch). A tap flips it; its graphic (the check mark or
// the lit half of a switch) is drawn only while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void Show();
    bool isOn_ = true;
};

}  // namespace hm
