#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFactory.h"

namespace hm {

class BaseUI;
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;

// The game's interface look, shared by every panel builder: cream rounded panels with a darker
// outline and a soft shadow, a big yellow main button, green for yes, red for no, big bold
// numbers and an icon for every product and currency. Sizes are canvas units at the 1080 × 1920
// reference, so a 44-unit text reads comfortably on a phone.
namespace UiStyle {

inline constexpr glm::vec4 kCream{1.f, 0.96f, 0.86f, 1.f};
inline constexpr glm::vec4 kCreamOutline{0.55f, 0.38f, 0.22f, 1.f};
inline constexpr glm::vec4 kInset{0.96f, 0.89f, 0.74f, 1.f};  // wells and rows inside a panel
inline constexpr glm::vec4 kInk{0.29f, 0.2f, 0.13f, 1.f};
inline constexpr glm::vec4 kYellow{1.f, 0.8f, 0.18f, 1.f};
inline constexpr glm::vec4 kGreen{0.38f, 0.75f, 0.29f, 1.f};
inline constexpr glm::vec4 kRed{0.9f, 0.32f, 0.27f, 1.f};
inline constexpr glm::vec4 kBlue{0.29f, 0.64f, 0.93f, 1.f};
inline constexpr glm::vec4 kPurple{0.62f, 0.43f, 0.87f, 1.f};
inline constexpr glm::vec4 kRibbon{0.87f, 0.48f, 0.22f, 1.f};  // the title banner of a panel
inline constexpr glm::vec4 kGrey{0.66f, 0.62f, 0.56f, 1.f};
inline constexpr glm::vec4 kWhite{1.f};
inline constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.28f};
inline constexpr glm::vec4 kDim{0.08f, 0.05f, 0.02f, 0.55f};  // behind a popup

// Emoji code points of the interface's own icons.
namespace Icons {
inline constexpr char32_t Gem = 0x1F48E;
inline constexpr char32_t Gold = 0x1FA99;
inline constexpr char32_t Gear = 0x2699;
inline constexpr char32_t Music = 0x1F3B5;
inline constexpr char32_t Sound = 0x1F50A;
inline constexpr char32_t Vibration = 0x1F4F3;
inline constexpr char32_t Door = 0x1F6AA;
inline constexpr char32_t Video = 0x1F4FA;
inline constexpr char32_t Sprout = 0x1F331;
inline constexpr char32_t Droplet = 0x1F4A7;
inline constexpr char32_t Wheat = 0x1F33E;
inline constexpr char32_t Apple = 0x1F34E;
inline constexpr char32_t Basket = 0x1F9FA;
inline constexpr char32_t FastForward = 0x23E9;
inline constexpr char32_t Hay = 0x1F33F;
inline constexpr char32_t Egg = 0x1F95A;
inline constexpr char32_t Stopwatch = 0x23F1;
}  // namespace Icons

glm::vec4 Darker(glm::vec4 color, float factor);

// A root canvas of the game, laid out at 1080 × 1920 and kept whole on any screen shape
// (CanvasReferenceScaler: taller phones stretch it, tablets and landscape windows match height).
Canvas* GameCanvas(const std::string& name, int sortingOrder = 0);

// A cream panel.
Image* Panel(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
             glm::vec2 position = glm::vec2(0.f));
// A well or row inside a panel: a lighter rounded rectangle with a thin outline, no shadow.
Image* Inset(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
             glm::vec2 position = glm::vec2(0.f));
// The title banner across the top edge of a panel; the text is row languageRow of the language
// table when one is given (the text given is what shows without a language manager).
Text* TitleRibbon(Image* panel, const std::string& text, int languageRow = -1, float width = 560.f);
// Dark ink text on cream.
Text* Label(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
            const std::string& text, float fontSize = 48.f, glm::vec2 position = glm::vec2(0.f),
            int languageRow = -1);
// A bold white number or caption with a dark rim, readable over any colour.
Text* Number(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
             const std::string& text, float fontSize = 56.f, glm::vec2 position = glm::vec2(0.f),
             int languageRow = -1);
// An emoji icon drawn as large as fits, without stretching.
Image* Icon(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size, Sprite icon,
            glm::vec2 position = glm::vec2(0.f));
// Soft shadows are drawn for rectangles and circles only: a dark copy of a shape, drop units
// lower and drawn first (make it before the shape), stands in for one.
Image* ShapeShadow(Transform* parent, SpriteShape shape, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                   float drop);
// Shows row languageRow of the language table on the label (when a language manager exists).
void Localize(Text* label, int languageRow);

// Rounded buttons with a bold white caption (child 0): yellow for the main action, green for a
// positive one, red for a refusal.
Button* MainButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                   const std::string& label, glm::vec2 position = glm::vec2(0.f), int languageRow = -1);
Button* PositiveButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                       const std::string& label, glm::vec2 position = glm::vec2(0.f), int languageRow = -1);
Button* RefusalButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                      const std::string& label, glm::vec2 position = glm::vec2(0.f), int languageRow = -1);
// Wires a panel's button to a method of the panel's component; a press after the component is
// gone does nothing. The rule: a panel's buttons are wired here and only by the prefab that
// builds the panel, right where it makes them, so a component never looks for its own buttons
// and one reading of the prefab shows what every button does.
template <auto Method, class T>
void OnClick(Button* button, T* target) {
    button->onClick.AddListener(WhileAlive<Method>(target));
}

// A round button of the given colour; child 0 is its icon (icon may be empty: no picture).
Button* RoundButton(const std::string& name, Transform* parent, glm::vec2 anchor, float diameter,
                    glm::vec4 color, Sprite icon, glm::vec2 position = glm::vec2(0.f));
// The red round cross at a panel's top-right corner.
Button* CloseButton(Image* panel);

// A popup: a full-screen root with a CanvasGroup and a BaseUI (hidden at start, open and close
// sounds, its panel popping in), a dimmed backdrop that takes the touches behind it (child 0),
// and the cream panel at the centre (child 1).
struct Popup {
    RectTransform* root = nullptr;
    BaseUI* ui = nullptr;
    Image* panel = nullptr;
};
Popup PopupWindow(const std::string& name, Transform* parent, glm::vec2 panelSize,
                  glm::vec2 panelPosition = glm::vec2(0.f));
// The cross on a popup's panel, which the back key presses too while the popup is on top.
Button* CloseButton(const Popup& popup);

}  // namespace UiStyle
}  // namespace hm
