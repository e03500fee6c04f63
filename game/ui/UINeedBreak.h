#pragma once

#include "engine/core/Ref.h"
#include "game/services/AdManager.h"

namespace hm {

class BaseUI;

// The break prompt the advertising service opens after a stretch of play: watching the offered
// rewarded advertisement restarts the service's break clock from zero and closes the prompt;
// closing it leaves the clock where the service put it, so the next prompt comes much later.
// Built by NeedBreakPrefab.
class UINeedBreak : public NeedBreakPrompt {
public:
    Ref<BaseUI> popup;  // the BaseUI on the same object, taken in Awake

    void Show() override;
    // The watch button. With no advertisement ready nothing happens and the prompt stays.
    void WatchAds();
    // The close button.
    void HidePopup();

    void Awake() override;
};

}  // namespace hm
