#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Timer.h"

namespace hm {

class Collider;
class Transform;

// A treasure chest on the farm, shown from level 3 on. Every 5 s it hops, swells and shakes to be
// noticed. Walking up to it opens its lid and its popup: a rewarded chest offers gold for an
// advertisement, any other cycles through three colours every 3 s and offers the bundle of the
// colour it would show next. It is never used up. Built by ChestPrefab.
class ChestOnMap : public Component {
public:
    enum class ChestType : int32_t { Color1 = 0, Color2 = 1, Color3 = 2 };

    static constexpr float kAnimPeriod = 5.f;
    static constexpr float kColorPeriod = 3.f;
    // Chests stand on the farm above this level.
    static constexpr int kHiddenUpToLevel = 2;

    Ref<Transform> chestLid;
    Ref<Transform> chest;  // the body the attention hop moves
    glm::vec3 originPos{0.f};
    glm::vec3 originScale{1.f};
    glm::vec3 originAngle{0.f};
    TimerHandle disposable;
    // The colour the chest would offer now: one ahead of the variant on show.
    ChestType currentChest = ChestType::Color1;
    std::vector<Ref<GameObject>> chestVisuals;  // in ChestType order
    bool isRewardedChest = false;

    void Anim();
    void ChangeColor();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace hm
