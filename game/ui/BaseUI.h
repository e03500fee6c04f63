#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"
#include "game/presentation/ShowsPopup.h"

namespace hm {

class Button;
class CanvasGroup;
class RectTransform;
class Transform;

// Shows and hides one panel. A panel keeps this component in its field `popup` and calls
// ShowPopup / HidePopup instead of switching itself off, so its object stays active and its bus
// listeners keep working: hidden means transparent and closed to touches.
//
// After ShowPopup the panel is visible and takes touches, eventShow has run and the farmer is
// frozen when isChangeControl is set. After HidePopup the panel ignores touches at once (even
// while it still fades), eventHide has run and the farmer can move again.
// Built by UiStyle::PopupWindow and the panel prefabs of game/prefabs/ui/.
class BaseUI : public Component, public ShowsPopup {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kAutoHideSeconds = 2.f;

    Ref<CanvasGroup> canvasGroup;  // the group on the same object, taken in Awake
    bool isPopup = false;          // a marker for tools; nothing here reads it
    bool isChangeControl = false;  // the farmer cannot be steered while this panel is shown
    bool isShow = false;           // shown when the panel first starts
    bool isAutoHide = false;       // hides by itself 2 s after each show
    bool soundOpen = false;
    bool soundClose = false;
    Ref<Transform> PopupShow;  // content that grows in from nothing on each show
    std::vector<std::function<void()>> eventShow;
    std::vector<std::function<void()>> eventHide;
    glm::vec3 originScalePopup{1.f};  // PopupShow's scale, taken in Awake
    Ref<RectTransform> popupSlide;    // content that slides up from fromY to toY on each show
    float fromY = 0.f;
    float toY = 0.f;
    Ref<Button> backButton;  // what the back key presses while this panel is on top (BackKey)

    void ShowPopup(bool smooth) override;
    void HidePopup(bool smooth);
    // Waits 2 s and hides the panel; a manual hide in between does not stop it.
    Routine AutoHide();

    // Shown: touches on (it may still be fading in).
    bool IsShown() const;

    void Awake() override;
    void Start() override;

private:
    CanvasGroup* Group();
    void FadeTo(float alpha, bool smooth);

    RoutineHandle autoHide_;
    Tween fade_;
    Tween popIn_;
    Tween slide_;
};

}  // namespace hm
