#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Sprite.h"

namespace hm {

class Button;
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;

// Builders for the common element trees, so prefabs and tools need not wire every child by
// hand. Each makes GameObjects with RectTransforms under the given parent; children come in a
// fixed order (documented per builder). Positions are anchored positions in canvas units.
namespace UiFactory {

// The builders' own colours, used where a caller gives none: a panel's fill and outline, text,
// a button, the filled part of a track and the drop shadow. A game keeps its palette in its own
// style and passes its colours in.
namespace Look {
inline constexpr glm::vec4 kPanel{1.f, 0.96f, 0.86f, 1.f};
inline constexpr glm::vec4 kOutline{0.55f, 0.38f, 0.22f, 1.f};
inline constexpr glm::vec4 kText{0.29f, 0.2f, 0.13f, 1.f};
inline constexpr glm::vec4 kButton{1.f, 0.8f, 0.18f, 1.f};
inline constexpr glm::vec4 kFill{0.38f, 0.75f, 0.29f, 1.f};
inline constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.28f};
}  // namespace Look

// A screen overlay canvas with a scaler at the 1080 × 1920 reference, matching width.
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
// An empty element placed at an anchor (its pivot on the anchor).
RectTransform* CreateElement(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                             glm::vec2 position = glm::vec2(0.f));
Image* CreateImage(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 position = glm::vec2(0.f), glm::vec4 color = glm::vec4(1.f));
// The panel look: a rounded rectangle with a darker outline and a soft shadow.
Image* CreatePanel(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 position = glm::vec2(0.f));
Text* CreateText(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                 const std::string& text, float fontSize = 44.f, glm::vec4 color = Look::kText,
                 glm::vec2 position = glm::vec2(0.f));
// A rounded button of the given colour. Child 0 is its label (bold, white with a dark outline).
Button* CreateButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                     const std::string& label, glm::vec4 color = Look::kButton,
                     glm::vec2 position = glm::vec2(0.f));
// A horizontal slider. Children: 0 the track (its child 0 the fill), 1 the handle area (its
// child 0 the handle).
Slider* CreateSlider(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position = glm::vec2(0.f));
// A switch (the object is its track): child 0 the lit track (the toggle's graphic), child 1 the knob.
Toggle* CreateSwitch(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position = glm::vec2(0.f));
// A vertical scrolling list: child 0 the viewport (clipped), whose child 0 is the content with
// a VerticalLayoutGroup that grows with its rows.
ScrollRect* CreateScrollList(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                             float spacing = 16.f, glm::vec2 position = glm::vec2(0.f));

}  // namespace UiFactory
}  // namespace hm
