#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/presentation/SoundId.h"

namespace hm {

// Put on a button: releasing a press of it plays idSound through the AudioManager, when there is
// one. It sounds on the release, not the click, so a press that slides off the button sounds too.
// Built by the button makers of UiStyle (game/prefabs/ui/UiStyle.h).
class SoundClick : public Component, public PointerUpHandler {
public:
    int idSound = SoundId::Click;

    void OnPointerUp(const PointerEventData& data) override;
};

}  // namespace hm
