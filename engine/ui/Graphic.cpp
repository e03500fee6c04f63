#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace hm {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(transform());
}

bool Graphic::HitTest(glm::vec2 local) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

}  // namespace hm
