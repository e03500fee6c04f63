#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace hm {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Left or Right for horizontal fills, Bottom or Top for vertical ones, any
// side for radial fills.
enum class FillOrigin : uint8_t { Bottom, Right, Top, Left };

// A rectangle, rounded rectangle, shape or icon, with an optional fill (bars and rings of
// progress), outline and soft shadow. The interface's panels are Images with a corner radius,
// an outline and a shadow.
class Image final : public Graphic {
public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;
    // Draws the sprite as large as fits the rectangle without stretching it.
    bool preserveAspect = false;

    float cornerRadius = 0.f;  // for a plain rectangle
    float ringWidth = 12.f;    // for the Ring shape
    float outlineWidth = 0.f;  // inside the edge for rectangles and circles, outside for shapes
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    glm::vec4 shadowColor{0.f};  // no shadow while transparent
    glm::vec2 shadowOffset{0.f, -10.f};
    float shadowSoftness = 18.f;

    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();

    void Populate(UiMesh& mesh, const UiDrawContext& context) override;
    bool AppendLookKey(std::string& key) const override;
};

}  // namespace hm
