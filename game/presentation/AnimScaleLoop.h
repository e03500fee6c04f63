#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"
#include "engine/time/Timer.h"

namespace hm {

// Put on an icon that invites a tap: every 3 to 4 s (picked at each showing) it swells to 1.2
// of its size with a bounce and eases back.
class AnimScaleLoop : public Component {
public:
    static constexpr float kSwell = 1.2f;

    glm::vec3 originScale{1.f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Swell();

    TimerHandle timer_;
    Sequence swell_;
};

}  // namespace hm
