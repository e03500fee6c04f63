#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Ease.h"
#include "engine/time/Tween.h"

namespace hm {

class RectTransform;

// Slides an interface element in each time it is shown: from posFrom to posTo (anchored
// positions) over timeMove with the given ease.
class AnimUIMove : public Component {
public:
    Ref<RectTransform> rect;
    glm::vec2 posFrom{0.f};
    glm::vec2 posTo{0.f};
    float timeMove = 0.3f;
    Ease ease = Ease::OutQuad;

    void Awake() override;
    void OnEnable() override;

private:
    Tween move_;
};

}  // namespace hm
