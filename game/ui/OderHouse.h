#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class Collider;
class GameObject;
class Transform;
class UIOder;

// The order house on the farm (kept with the board it opens and mirrors): it stands from level 3 on; from the
// order mission of the tutorial on, walking into its zone opens the order board. A marker above the roof per
// open order lights its "ready" sign while the stock covers that order.
class OderHouse : public Component {
public:
    static constexpr int kHiddenUpToLevel = 2;
    // The zone works above this mission index.
    static constexpr int kClosedUpToMission = 5;
    static constexpr float kMarkerGrow = 1.2f;
    static constexpr float kMarkerSeconds = 0.2f;

    Ref<Transform> posZoom;                 // the house itself when none is set
    std::vector<Ref<GameObject>> ItemOder;  // one per board position; child 0 is the "ready" sign
    Ref<Transform> objCircle;
    glm::vec3 originScale{1.f};
    Ref<::hm::UIOder> UIOder;

    void OnLevelUp();
    void OnChangeProduct();
    // The camera turns to the house when the name is its own.
    void ViewCameraFollowName(const std::string& obj);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
