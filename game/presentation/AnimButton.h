#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"
#include "engine/ui/PointerEvents.h"

namespace hm {

// Put on a button: a click squeezes it to 0.8 of its size and lets it spring back, so every
// press is felt. A click during the squeeze starts it again from where it stands, so the button
// always ends at its own size.
class AnimButton : public Component, public PointerClickHandler {
public:
    static constexpr float kSqueeze = 0.8f;
    static constexpr float kHalfSeconds = 0.1f;

    glm::vec3 originScale{1.f};

    void Start() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    Sequence squeeze_;
};

}  // namespace hm
