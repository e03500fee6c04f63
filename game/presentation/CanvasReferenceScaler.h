#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class CanvasScaler;

// Keeps the portrait layout whole on any screen. On a screen at least as tall as 16:9 the canvas
// keeps its reference width and grows in height (the HUD's top and bottom rows move apart); on a
// wider screen (a tablet, a landscape window) it matches the height, so nothing falls off the
// bottom and the farm shows in the middle. A window resized or switched to fullscreen is followed
// at the next frame.
class CanvasReferenceScaler : public Component {
public:
    static constexpr double kTallRatio = 1.777;

    Ref<CanvasScaler> cs;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Sets the scaler for a screen of this size (pixels).
    void Apply(glm::vec2 screen);
    glm::vec2 GetScreenReferenceResolution() const;

private:
    glm::vec2 reference_{1080.f, 1920.f};  // the authored reference, before any stretch
    float match_ = 0.f;
    glm::vec2 applied_{0.f};  // the screen the scaler was last set for
};

}  // namespace hm
