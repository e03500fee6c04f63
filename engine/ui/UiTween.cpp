/*
 * Builds tweens over the values of interface components. Each function gives Tween::To the
 * component as the tween's target, a getter, a setter, an end value and a duration, and hands back
 * the tween for further setup. The lambdas hold the bare component pointer, so they rely on the
 * tween ending no later than its target does.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hm::UiTween {

Tween AnchorMove(RectTransform* t, glm::vec2 to, float duration) {
    return Tween::To(
        t, [t] { return t->anchoredPosition(); }, [t](glm::vec2 v) { t->SetAnchoredPosition(v); }, to,
        duration);
}

Tween AnchorMoveX(RectTransform* t, float x, float duration) {
    return Tween::To(
        t, [t] { return t->anchoredPosition().x; },
        [t](float v) {
            // The other axis is read again at each step, so an AnchorMoveY running at the same
            // time keeps its progress.
            t->SetAnchoredPosition({v, t->anchoredPosition().y});
        },
        x, duration);
}

Tween AnchorMoveY(RectTransform* t, float y, float duration) {
    return Tween::To(
        t, [t] { return t->anchoredPosition().y; },
        [t](float v) {
            t->SetAnchoredPosition({t->anchoredPosition().x, v});
        },
        y, duration);
}

Tween SizeDelta(RectTransform* t, glm::vec2 to, float duration) {
    return Tween::To(
        t, [t] { return t->sizeDelta(); }, [t](glm::vec2 v) { t->SetSizeDelta(v); }, to, duration);
}

Tween Fade(CanvasGroup* g, float to, float duration) {
    return Tween::To(
        g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, duration);
}

Tween Fade(Graphic* g, float to, float duration) {
    return Tween::To(
        g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, duration);
}

// Writes all four channels, alpha included, so a Fade of the same graphic running alongside writes
// the same alpha.
Tween Color(Graphic* g, glm::vec4 to, float duration) {
    return Tween::To(
        g, [g] { return g->color; }, [g](glm::vec4 v) { g->color = v; }, to, duration);
}

Tween Fill(Image* image, float to, float duration) {
    return Tween::To(
        image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, to,
        duration);
}

}  // namespace hm::UiTween
