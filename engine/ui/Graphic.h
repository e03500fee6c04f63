#pragma once

#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace hm {

class RectTransform;
class UiMesh;

// What a graphic needs to know to draw itself: its local-to-screen matrix, the opacity of the
// groups above it and the clip rectangle of the masks above it.
struct UiDrawContext {
    glm::mat4 localToScreen{1.f};
    float alpha = 1.f;
    Rect clip{glm::vec2(-1e30f), glm::vec2(1e30f)};
    Rect rect;  // the graphic's own rectangle in local units
};

// Base of everything an interface element draws (Image, Text). Drawn in hierarchy order:
// parents before children, earlier siblings first, so later elements are on top and are the
// first to take a touch when raycastTarget is set.
class Graphic : public Component {
public:
    // The component as a Graphic, or null: exact type tests for the engine's own graphics (final
    // classes), a cast for anything else, as walks over every element ask it of every component.
    static Graphic* Of(Component& component);

    glm::vec4 color{1.f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // A multiplier set by the control that owns the graphic (pressed and disabled looks), so
    // colour tweens and state tints do not fight.
    glm::vec4 tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }

    // Appends this graphic's quads.
    virtual void Populate(UiMesh& mesh, const UiDrawContext& context) = 0;
    // Appends to key everything Populate draws from besides the context, colour and tint, so the
    // renderer reuses the last frame's quads while the key stays the same. False when the quads
    // change by themselves: such a graphic is populated every frame.
    virtual bool AppendLookKey(std::string& /*key*/) const { return false; }
    // Whether a point in local units is on the graphic: its rectangle, or a part of it.
    virtual bool HitTest(glm::vec2 local) const;

protected:
    glm::vec4 DrawColor(const glm::vec4& base, const UiDrawContext& context) const {
        glm::vec4 c = base * tint_;
        c.a *= context.alpha;
        return c;
    }

private:
    glm::vec4 tint_{1.f};
};

}  // namespace hm
