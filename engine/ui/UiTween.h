#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/time/Tween.h"

namespace hm {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of interface values, on the tween facility: each targets the component it animates,
// so it stops with it and Tween::Kill(component) ends it. Ease, delay, loops and callbacks are
// set on the returned tween as usual.
namespace UiTween {

Tween AnchorMove(RectTransform* target, glm::vec2 to, float duration);
Tween AnchorMoveX(RectTransform* target, float x, float duration);
Tween AnchorMoveY(RectTransform* target, float y, float duration);
Tween SizeDelta(RectTransform* target, glm::vec2 to, float duration);
// The opacity of a whole group (panels fading in and out).
Tween Fade(CanvasGroup* target, float to, float duration);
// The opacity of one graphic's colour (a notice's text fading away).
Tween Fade(Graphic* target, float to, float duration);
Tween Color(Graphic* target, glm::vec4 to, float duration);
Tween Fill(Image* target, float to, float duration);

}  // namespace UiTween
}  // namespace hm
