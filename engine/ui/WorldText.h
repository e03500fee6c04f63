#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"

namespace hm {

class Camera;
class Font;
class UiMesh;

// A label (and optional icon before it) at its object's position in the 3D world — prices over
// plots, floating counts — always facing the screen and sized in world units, so it shrinks
// with distance. Drawn from the interface's atlases over the 3D view and under the canvases.
class WorldText : public Component {
public:
    std::string text;
    Sprite icon;
    Font* font = nullptr;
    float size = 0.6f;  // world units per em
    bool bold = true;
    glm::vec4 color{1.f};
    float outlineWidth = 0.12f;  // in em
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 0.85f};
    // Screen offset in em (up is positive), so a label can sit above its anchor point.
    glm::vec2 offset{0.f};

    // Appends the label as seen by the camera; false when it is behind the camera or empty.
    bool Populate(UiMesh& mesh, const Camera& camera);
    // Distance in front of the camera, for drawing far labels first.
    float Depth(const Camera& camera) const;
    // Appends everything Populate draws from besides the camera: the label's settings and where
    // it stands.
    void AppendLookKey(std::string& key) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string cachedText_;
    TextLayoutSettings cachedSettings_;
    TextLayoutResult layout_;
    bool cacheValid_ = false;
};

}  // namespace hm
