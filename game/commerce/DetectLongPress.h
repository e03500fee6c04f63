#pragma once

#include "engine/core/Component.h"
#include "engine/time/Timer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace hm {

// Put on a button that repeats while held: a press acts once at once, then, after one second,
// every `seconds` until the finger lifts or slides off. Hiding the button ends the repeats too.
class DetectLongPress : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerExitHandler {
public:
    static constexpr float kHoldDelay = 1.f;

    float seconds = 0.1f;
    UiEvent<> onPressedOverSeconds;

    bool isRepeating() const { return repeat_.IsActive(); }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

private:
    void Cancel();

    TimerHandle delay_;
    TimerHandle repeat_;
};

}  // namespace hm
