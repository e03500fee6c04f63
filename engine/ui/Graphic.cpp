/*
 * Recognises graphics among components and answers the default hit test from the element's
 * rectangle; without a RectTransform nothing is hit.
 */
#include "engine/ui/Graphic.h"

#include <typeinfo>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"

namespace hm {

Graphic* Graphic::Of(Component& c) {
    // On a reference typeid gives the object's run-time type, so an exact match makes the
    // static_cast beside it valid.
    const std::type_info& type = typeid(c);
    if (type == typeid(Image)) return static_cast<Image*>(&c);
    if (type == typeid(Text)) return static_cast<Text*>(&c);
    if (type == typeid(UiParticles)) return static_cast<UiParticles*>(&c);
    return dynamic_cast<Graphic*>(&c);
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(transform());
}

bool Graphic::HitTest(glm::vec2 local) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

}  // namespace hm
