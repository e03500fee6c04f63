/*
 * Runs the loading screen: a stepped percentage count with a pulsing logo, closed once the count
 * has ended and the load is reported complete. A change to LoadMain or a show message starts the
 * count through StartCount, and a hide message only sets loadComplete. Progress waits for that
 * flag, then hides the popup, posts the end event and stops the pulse.
 */
#include "game/ui/UILoading.h"

#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameStateManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

using Observer::EventDispatcherExtension;

void UILoading::Awake() {
    popup = GetComponent<BaseUI>();
    if (Transform* mark = logo.Get()) originScaleLogo = mark->localScale();
}

namespace {

// Add and Remove both build their delegate here, so the one removed has the same binding as the
// one added.
GameStateManager::StateDelegate StateHandler(UILoading* self) {
    return GameStateManager::StateDelegate::Bind<&UILoading::OnStateChanged>(self);
}

}  // namespace

void UILoading::OnEnable() {
    listeners_.Add<EventID::OnShowLoading, &UILoading::OnShowLoading>(this);
    GameStateManager::OnStateChanged.Add(StateHandler(this));
}

void UILoading::OnDisable() {
    listeners_.Clear();
    GameStateManager::OnStateChanged.Remove(StateHandler(this));
}

void UILoading::OnStateChanged(GameState current, GameState /*last*/, Object* /*data*/) {
    // The boot waits before it asks for the farm; that wait is loading too, and counts.
    if (current != GameState::LoadMain) return;
    StartCount();
    bootCount_ = true;
}

void UILoading::OnShowLoading(const MessageUILoading& message) {
    if (!message.isShow) {
        // Only the flag is set; Progress closes the popup itself, after its last step.
        loadComplete = true;
        return;
    }
    // The farm's first load goes on with the count the boot began.
    if (std::exchange(bootCount_, false) && progress_.IsRunning()) return;
    StartCount();
}

void UILoading::StartCount() {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(false);
    // A new load while one is still shown starts the count again rather than running two.
    StopCoroutine(progress_);
    // Ends the old pulse timer as well, or two would scale the logo.
    disposable.Dispose();
    progress_ = StartCoroutine(Progress());
    disposable = Timer::Interval(kPulsePeriod, this, [this] { Pulse(); });
}

void UILoading::Pulse() {
    Transform* mark = logo.Get();
    if (!mark) return;
    // Uses the scale saved in Awake, since the current one may be mid-pulse and would make the
    // logo drift in size.
    const glm::vec3 origin = originScaleLogo;
    Tween::Scale(mark, origin * kPulseScale, kPulseSeconds)
        .SetEase(Ease::OutBounce)
        .OnComplete([target = Ref<Transform>(mark), origin] {
            if (target) Tween::Scale(target.Get(), origin, kPulseSeconds);
        });
}

Routine UILoading::Progress() {
    // Cleared at the start, so an earlier load's finish cannot end this count. A finish reported
    // during the steps stays set, and the wait after them passes at once.
    loadComplete = false;
    valueLoad = 0.f;
    for (int i = 0; i < kSteps; ++i) {
        co_await WaitSeconds(kStepSeconds);
        valueLoad += 1.f;
        if (Text* label = txtProgress.Get()) label->text = std::to_string(int(valueLoad)) + "%";
        if (Image* bar = imgFill.Get()) bar->fillAmount = valueLoad / float(kSteps);
    }
    co_await WaitUntil([this] { return loadComplete; });
    if (BaseUI* ui = popup.Get()) ui->HidePopup(false);
    EventDispatcherExtension::PostEvent<EventID::OnAnimationEndLoading>(this);
    disposable.Dispose();
}

}  // namespace hm
