/*
 * Switches a panel between shown and hidden through its CanvasGroup, with the raycast flag as the
 * state that IsShown reads. Both directions run in the same order: farmer control, touch flags,
 * fade, callbacks, then sound; showing adds the auto-hide timer and the entrance animations.
 * Stored tween and coroutine handles let a repeated call cancel an earlier run of the same effect
 * before starting it again.
 */
#include "game/ui/BaseUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundId.h"

namespace hm {

void BaseUI::Awake() {
    Group();
    // The scale has to be read before the first ShowPopup, which sets the content to zero; read
    // later, zero could become the size it grows to.
    if (Transform* content = PopupShow.Get()) originScalePopup = content->localScale();
}

void BaseUI::Start() {
    // Panels that start hidden fade out from whatever opacity they were built with.
    if (isShow)
        ShowPopup(false);
    else
        HidePopup(true);
}

CanvasGroup* BaseUI::Group() {
    // Looked up on first use and kept, so a show or hide that comes before Awake still finds its
    // group.
    if (CanvasGroup* group = canvasGroup.Get()) return group;
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group) {
        // A set-up fault of the panel; it still works, with a group of its own.
        Log::Error("BaseUI on \"", name(), "\" has no CanvasGroup on its object; adding one");
        group = gameObject()->AddComponent<CanvasGroup>();
    }
    canvasGroup = group;
    return group;
}

void BaseUI::FadeTo(float alpha, bool smooth) {
    CanvasGroup* group = Group();
    // A fade still running from the last show or hide must not pull the opacity back.
    fade_.Kill();
    if (!smooth) {
        group->alpha = alpha;
        return;
    }
    fade_ = Tween::To(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, kFadeSeconds);
}

bool BaseUI::IsShown() const {
    // A panel whose group has not been looked up yet counts as hidden.
    const CanvasGroup* group = canvasGroup.Get();
    return group && group->blocksRaycasts;
}

void BaseUI::ShowPopup(bool smooth) {
    if (isChangeControl)
        if (GameManager* manager = GameManager::instance.Get()) manager->pauseControl = true;

    CanvasGroup* group = Group();
    // Touches open before the callbacks run, so a callback that asks IsShown already gets true.
    group->blocksRaycasts = true;
    group->interactable = true;
    FadeTo(1.f, smooth);

    // A copy: a callback may change the list.
    const std::vector<std::function<void()>> callbacks = eventShow;
    for (const auto& callback : callbacks)
        if (callback) callback();

    if (isAutoHide) {
        // Each show restarts the wait; otherwise a second show 1.5 s after the first would be
        // hidden after only 0.5 s.
        StopCoroutine(autoHide_);
        autoHide_ = StartCoroutine(AutoHide());
    }

    if (soundOpen)
        if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::PopupOpen);

    if (Transform* content = PopupShow.Get()) {
        // An earlier pop-in still running would go on writing the scale against the new one.
        popIn_.Kill();
        content->SetLocalScale(glm::vec3(0.f));
        popIn_ = Tween::Scale(content, originScalePopup, kFadeSeconds).SetEase(Ease::OutElastic);
    }

    if (RectTransform* slide = popupSlide.Get()) {
        slide_.Kill();
        const glm::vec2 at = slide->anchoredPosition();
        slide->SetAnchoredPosition({at.x, fromY});
        slide_ = Tween::To(
            slide, [slide] { return slide->anchoredPosition().y; },
            [slide](float y) {
                // x is read afresh on each step, so only the height is animated.
                slide->SetAnchoredPosition({slide->anchoredPosition().x, y});
            },
            toY, kFadeSeconds);
    }
}

void BaseUI::HidePopup(bool smooth) {
    if (isChangeControl)
        if (GameManager* manager = GameManager::instance.Get()) manager->pauseControl = false;

    CanvasGroup* group = Group();
    group->blocksRaycasts = false;
    group->interactable = false;
    FadeTo(0.f, smooth);

    const std::vector<std::function<void()>> callbacks = eventHide;
    for (const auto& callback : callbacks)
        if (callback) callback();

    if (soundClose)
        if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::PopupClose);
}

Routine BaseUI::AutoHide() {
    co_await WaitSeconds(kAutoHideSeconds);
    HidePopup(true);
}

}  // namespace hm
