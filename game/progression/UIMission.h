#pragma once

#include <optional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"
#include "game/core/ListenerSet.h"
#include "game/core/MessageMission.h"

namespace hm {

class BaseUI;
class DataManager;
class Image;
class RectTransform;
class Text;
class Transform;

// The mission panel: the nine-step chain that is also the tutorial. It shows the current task
// and its progress, pays the gold reward when the count is reached and moves on to the next
// mission. While a mission runs it guides the farmer: far from the target, an arrow on the screen
// turns toward it; near it, a marker floats over the spot the mission names.
// Built by MissionPrefab (game/prefabs/ui/MissionPrefab.h).
class UIMission : public Component {
public:
    // Closer than this (world units) the world marker shows instead of the screen arrow.
    static constexpr float kNearDistance = 10.f;
    static constexpr float kBobY = -150.f;
    static constexpr float kBobSeconds = 1.f;
    // Above this mission index the tutorial is over.
    static constexpr int kLastMission = 8;
    // The mission whose target the customer manager sets (the tutorial customer's spot).
    static constexpr int kCustomerMission = 7;

    static inline Ref<UIMission> instance;

    Ref<DataManager> dataManager;
    Ref<BaseUI> popup;  // the BaseUI on the same object, taken in Awake
    Ref<Image> icon;
    Ref<Image> imgFill;
    Ref<GameObject> iconComplete;
    Ref<Text> txtDes;
    Ref<Text> txtNumberOf;
    Ref<Text> txtReward;
    // The on-screen guide arrow; its child 0 is the bobbing head.
    Ref<RectTransform> arrowRectTrans;
    // What the screen arrow points at; empty between missions.
    Ref<Transform> target;
    glm::vec4 colorNotComplete{0.29f, 0.2f, 0.13f, 1.f};
    glm::vec4 colorComplete{0.22f, 0.6f, 0.2f, 1.f};

    void OnUpdateMission(const MessageMission& message);
    // Shows the panel when a loading screen ends and a mission is still to do.
    void OnAnimationEndLoading();
    void SetInfoMission(int id);
    // Show and hide callbacks of the panel: OnOpen fills it for the current mission.
    void OnOpen();
    void OnClose() {}

    // The world position of what the current mission points at, if anything.
    std::optional<glm::vec3> TargetPosition() const;
    // Whether the panel is up (shown and taking touches).
    bool IsShown() const;
    // How high over its spot the world marker floats for a mission.
    static float MarkerHeight(int idMission);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Observer::ListenerSet listeners_;
    const DataManager* Data() const;
    int MissionCount() const;
    Routine CompleteMission();
    void Guide();
    void PointArrowAt(const glm::vec3& world);

    RoutineHandle completion_;
    Tween bob_;
    Tween tick_;
    std::optional<float> headRestY_;
};

}  // namespace hm
