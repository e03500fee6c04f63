#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Timer.h"
#include "game/core/GameRandom.h"
#include "game/core/ListenerSet.h"
#include "game/core/data/CustomerName.h"
#include "game/core/data/Oder.h"
#include "game/farm/StatusCustomer.h"

namespace hm {

class Animator;
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class NavMeshAgent;
class Transform;

// A villager who walks to a waiting spot, asks for produce in a bubble, waits a while and walks
// off again, happy when served, sad when refused or kept waiting too long. Given back to the pool
// by deactivating it once it reaches its exit.
class CustomerController : public Component {
public:
    // During the tutorial every customer asks for this much of the eggs.
    static constexpr int kTutorialProduct = 8;
    static constexpr int kTutorialCount = 2;
    static constexpr int kLastTutorialMission = 8;
    static constexpr int kMissionPaid = 7;
    static constexpr float kPriceFactor = 1.5f;
    static constexpr float kExpFactor = 0.5f;
    static constexpr float kSecondsPerLine = 180.f;
    static constexpr int kMaxCount = 1000;
    static constexpr float kArriveDistance = 1.f;
    static constexpr float kFxHeight = 10.f;
    static constexpr int kFxPaid = 2;
    static constexpr int kFxTimeOut = 3;
    static constexpr int kFxRefused = 4;

    std::vector<std::shared_ptr<Material>> Mat_Random;
    Ref<MeshRenderer> meshChar;  // the clothes
    Ref<NavMeshAgent> agent;
    Ref<Animator> anim;

    StatusCustomer currentStatusCustomer = StatusCustomer::DistributionOder;
    StatusCustomer lastStatusCustomer = StatusCustomer::DistributionOder;
    Oder oder;
    Ref<Transform> targetSpawn;
    Ref<Transform> targetWait;
    float TimeWait = 180.f;
    CustomerName nameChar;
    // The sign shown when the stock covers the request, and the list of the request: line k is
    // child k, with the product icon (child 0) and "stock/need" (child 1), both labels over the
    // customer's head (WorldText).
    Ref<GameObject> objNotiComplete;
    Ref<GameObject> objListMaterial;
    bool completeOder = false;
    float tempX = 30.f;  // seconds of the farm's production the customer asks for
    float timeDelay = 3.f;

    void InitCustomer(Transform* _targetSpawn, Transform* _targetWait, int temp);
    void ChangeStatusCustomer(StatusCustomer s);
    void SellProduct();
    void Refuse();
    void ClosePopup();
    bool PatienceRunning() const { return patience_.IsActive(); }

    void SeedRandom(uint32_t seed) { random_.seed(seed); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void OnChangeProduct();
    // The camera turns to the customer when the name is its own.
    void ViewCameraFollowName(const std::string& obj);

private:
    void DistributionOder();
    void RefreshBubble();
    void ShowBubble();
    void HideBubble();
    void StopPatience();
    void LeaveSad(int fx);
    void Trigger(const char* name);
    void Steer();

    Observer::ListenerSet listeners_;
    TimerHandle patience_;
    float timeTemp_ = 0.f;
    std::mt19937 random_{GameRandom::NextSeed()};
};

}  // namespace hm
