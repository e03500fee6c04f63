#pragma once

#include "engine/core/Component.h"

namespace hm {

// Gates a whole subtree at once: its opacity multiplies the opacity of everything below, and
// with interactable off no control below reacts. With blocksRaycasts off, or at an opacity of
// zero, touches pass through the subtree as if it were not there.
class CanvasGroup final : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined state of every group from an object up to its canvas.
    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Evaluate(const GameObject* object);
};

}  // namespace hm
