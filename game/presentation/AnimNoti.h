#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"
#include "engine/time/Timer.h"

namespace hm {

// Put on a notification dot: every 5 to 10 s (picked once per showing) it hops up, wiggles and
// settles back, so a waiting notice catches the eye. Shown again, it starts from the place it
// was first seen at, not from wherever a hop left it.
class AnimNoti : public Component {
public:
    static constexpr float kHop = 5.f;
    static constexpr float kStepSeconds = 0.3f;

    glm::vec3 posOrigin{0.f};
    bool isSetPos = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Noti();

private:
    void Hop();

    TimerHandle timer_;
    Sequence hop_;
};

}  // namespace hm
