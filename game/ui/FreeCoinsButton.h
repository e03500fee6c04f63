#pragma once

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"

namespace hm {

// Makes a button pulse to draw the eye: from startScale up to endScale and back, each way over
// duration seconds, repeatCount times (−1 forever), once isUseAnimation is set.
// Built by HudPrefab (game/prefabs/ui/HudPrefab.h).
class FreeCoinsButton : public Component {
public:
    float startScale = 1.f;
    float endScale = 2.f;
    float duration = 1.f;
    int repeatCount = -1;
    bool isUseAnimation = false;

    void Start() override;

private:
    Sequence pulse_;
};

}  // namespace hm
