/*
 * Drives a pooled floating count by two clocks started together in OnEnable: a tween moves the
 * text and switches the object off, while Update sets its opacity from elapsed_. Awake must come
 * first, as it stores the outline's full opacity that both later methods use.
 */
#include "game/presentation/FxTxtCountFly.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/ui/WorldText.h"

namespace hm {

void FxTxtCountFly::Awake() {
    if (!txtCount && transform()->childCount() > 0)
        txtCount = transform()->GetChild(0)->gameObject()->GetComponent<WorldText>();
    if (const WorldText* text = txtCount.Get()) outlineAlpha_ = text->outlineColor.a;
}

void FxTxtCountFly::OnEnable() {
    WorldText* text = txtCount.Get();
    if (!text) return;
    Transform* t = text->transform();
    // The last use may have left a tween, position and opacity behind, so all are reset before the
    // new rise.
    Tween::Kill(t);
    t->SetLocalPosition(glm::vec3(0.f));
    text->color = glm::vec4(1.f);
    text->outlineColor.a = outlineAlpha_;
    GameObject* self = gameObject();
    Tween::LocalMove(t, glm::vec3(0.f, posY, 0.f), kRiseSeconds).SetEase(Ease::Linear).OnComplete([self] {
        self->SetActive(false);
    });
    elapsed_ = 0.f;
}

void FxTxtCountFly::Update() {
    WorldText* text = txtCount.Get();
    if (!text) return;
    elapsed_ += Time::deltaTime();
    // Opacity is 1 until 0.5 s, 0.5 at 0.75 s and 0 at 1 s, when the rise also ends.
    const float a = 1.f - std::clamp((elapsed_ - kFadeDelay) / kFadeSeconds, 0.f, 1.f);
    text->color = glm::vec4(1.f, 1.f, 1.f, a);
    // The rim fades with the text, or a dark ghost of the "+1" would stay behind.
    text->outlineColor.a = outlineAlpha_ * a;
}

void FxTxtCountFly::SetTotal(int i) {
    if (WorldText* text = txtCount.Get()) text->text = "+" + std::to_string(i);
}

}  // namespace hm
