#include "game/presentation/FxTxtCountFly.h"

#include <string>

#include "engine/core/GameObject.h"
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
    Tween::Kill(t);
    Tween::Kill(text);
    t->SetLocalPosition(glm::vec3(0.f));
    text->color = glm::vec4(1.f);
    text->outlineColor.a = outlineAlpha_;
    GameObject* self = gameObject();
    Tween::LocalMove(t, glm::vec3(0.f, posY, 0.f), kRiseSeconds).SetEase(Ease::Linear).OnComplete([self] {
        self->SetActive(false);
    });
    // The rim fades with the text, or a dark ghost of the "+1" would stay behind.
    const float rim = outlineAlpha_;
    Tween::To(
        text, [text] { return text->color; },
        [text, rim](glm::vec4 c) {
            text->color = c;
            text->outlineColor.a = rim * c.a;
        },
        glm::vec4(1.f, 1.f, 1.f, 0.f), kFadeSeconds)
        .SetDelay(kFadeDelay);
}

void FxTxtCountFly::SetTotal(int i) {
    if (WorldText* text = txtCount.Get()) text->text = "+" + std::to_string(i);
}

}  // namespace hm
