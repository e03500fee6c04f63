#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Tween.h"

namespace hm {

class CountUpText;

// Put on a HUD target of the fly-to-HUD effects (a counter's icon, the storage button): each
// arrival makes it jump to 1.1 of its size and settle back over 0.2 s. When the target belongs to
// a number (counter), the number is told of each income on its way (Expect) and of its arrival,
// so that it counts up as the incomes land.
class IconScale : public Component {
public:
    static constexpr float kBounce = 1.1f;
    static constexpr float kSettleSeconds = 0.2f;

    glm::vec3 originScale{1.f};
    Ref<CountUpText> counter;

    void Start() override;
    // An income arrived.
    void Scale();
    // An income left for this target.
    void Expect();

private:
    Tween settle_;
};

}  // namespace hm
