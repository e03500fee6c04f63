/*
 * Runs a notice as two tweens side by side: a move of 1.5 s, and a fade that starts at 1 s and
 * ends at 1.4 s, just before the move does. isShowNoti spans the move and decides whether a call
 * starts a new run or only swaps the text.
 */
#include "game/presentation/NotiManager.h"

#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "engine/ui/Text.h"

namespace hm {

void NotiManager::Awake() {
    instance = this;
    // The label's own alphas are kept as the full strength that the fade scales down.
    if (Text* label = txtDes.Get()) {
        rimAlpha_ = label->outlineColor.a;
        shadowAlpha_ = label->shadowColor.a;
    }
}

void NotiManager::SetLineColor(Text* label, glm::vec4 color) const {
    label->color = color;
    // The rim and the drop shadow fade with the letters.
    label->outlineColor.a = rimAlpha_ * color.a;
    // A shadow alpha of 0.5 becomes 0.25 when the letters are half faded.
    label->shadowColor.a = shadowAlpha_ * color.a;
}

void NotiManager::ShowNoti(const std::string& _noti) {
    Text* label = txtDes.Get();
    if (!label) return;
    label->text = _noti;
    if (isShowNoti) return;

    isShowNoti = true;
    SetLineColor(label, glm::vec4(1.f));
    Transform* line = label->transform();
    if (Transform* from = posFrom.Get()) line->SetPosition(from->position());
    // Read after the line was put at posFrom; without posTo the line fades where it stands.
    const glm::vec3 to = posTo ? posTo->position() : line->position();
    // The move ends last, so it is the one that clears the flag. The Ref lets the callback find
    // out that the manager has gone.
    Tween::Move(line, to, kDriftSeconds).OnComplete([self = Ref<NotiManager>(this)] {
        if (self) self->isShowNoti = false;
    });
    Tween::To(
        label, [label] { return label->color; },
        [self = Ref<NotiManager>(this), label](glm::vec4 c) {
            if (self) self->SetLineColor(label, c);
        },
        glm::vec4(1.f, 1.f, 1.f, 0.f), kFadeSeconds)
        .SetDelay(kFadeDelay);
}

}  // namespace hm
