/*
 * Starts a looping scale pulse on the button's transform if the animation flag is set by the time
 * Start runs.
 */
#include "game/ui/FreeCoinsButton.h"

#include "engine/core/Transform.h"
#include "engine/time/Tween.h"

namespace hm {

void FreeCoinsButton::Start() {
    if (!isUseAnimation) return;
    Transform* self = transform();
    self->SetLocalScale(glm::vec3(startScale));
    // With the default values one loop goes from 1 to 2 and back in 2 s.
    pulse_ = Sequence::Create()
                 .Append(Tween::Scale(self, endScale, duration))
                 .Append(Tween::Scale(self, startScale, duration))
                 .SetLoops(repeatCount);
}

}  // namespace hm
