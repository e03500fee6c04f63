#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/time/Routine.h"
#include "game/core/GameRandom.h"

namespace hm {

class CustomerController;
class GameObject;
class Transform;

// A waiting spot and who stands on it.
struct PosWait {
    Ref<Transform> posWait;
    Ref<CustomerController> customerWait;
};

// Brings customers to the farm from level 4 on: one at a time on the fifth spot during the
// tutorial, up to three otherwise, walking in from the road's spawn points.
class CustomerManager : public Component {
public:
    static inline Ref<CustomerManager> instance;

    // The tutorial customer stands on the fifth free spot.
    static constexpr int kTutorialSpot = 4;
    static constexpr int kMinSpots = kTutorialSpot + 1;
    static constexpr int kFirstLevel = 4;
    static constexpr int kTutorialMissionGuided = 7;

    Template prefCustomer;
    std::vector<Ref<Transform>> posSpawn;
    std::vector<PosWait> ListPosWait;
    std::vector<Ref<CustomerController>> customerControllers;
    int MaxCustomer = 3;
    int tempX = 0;

    void SpawnCustomer();
    void RemoveCustomer(CustomerController* customer);
    int LiveCustomers() const;

    void SeedRandom(uint32_t seed) { random_.seed(seed); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine SpawnLoop();
    Transform* RandomSpawn();

    std::mt19937 random_{GameRandom::NextSeed()};
};

}  // namespace hm
