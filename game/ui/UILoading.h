#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/Timer.h"
#include "game/core/GameState.h"
#include "game/core/ListenerSet.h"
#include "game/core/MessageUILoading.h"

namespace hm {

class BaseUI;
class Image;
class Text;
class Transform;

// The loading screen over every scene change. It always counts from 1 % to 100 % in 100 steps of
// at least 0.02 s, then waits at 100 % until the scene loader reports the end of the load, and
// then closes and posts OnAnimationEndLoading, on which the HUD and the missions reveal
// themselves. The logo pulses meanwhile. The first count starts with the boot's wait (the game
// entering LoadMain), which is part of the first load, and the farm's load carries it on.
// Built by LoadingScreenPrefab (game/prefabs/ui/LoadingScreenPrefab.h).
class UILoading : public Component {
public:
    static constexpr int kSteps = 100;
    static constexpr float kStepSeconds = 0.02f;
    static constexpr float kPulsePeriod = 1.5f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kPulseScale = 1.2f;

    Ref<BaseUI> popup;  // taken from the same object in Awake
    Ref<Transform> logo;
    Ref<Text> txtProgress;
    Ref<Image> imgFill;
    bool loadComplete = true;
    float valueLoad = 0.f;
    TimerHandle disposable;  // the logo pulse
    glm::vec3 originScaleLogo{1.f};

    void OnShowLoading(const MessageUILoading& message);
    void OnStateChanged(GameState current, GameState last, Object* data);
    Routine Progress();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
    void Pulse();
    void StartCount();

    RoutineHandle progress_;
    bool bootCount_ = false;  // the running count began with the boot, before any load was asked
};

}  // namespace hm
