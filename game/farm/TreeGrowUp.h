#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace hm {

// Pops its object in from nothing with a bounce: each time it is shown (unless isNeedCallFunction
// is set) and each time ScaleFunction is called. Fruit on a ripening tree carries it.
class TreeGrowUp : public Component {
public:
    static constexpr float kSeconds = 1.f;

    glm::vec3 originScale{1.f};
    bool isNeedCallFunction = false;

    void ScaleFunction();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace hm
