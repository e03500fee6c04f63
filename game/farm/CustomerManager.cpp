/*
 * Spawns customers in an endless coroutine and keeps the record of who holds which waiting spot.
 * Each round waits, sets the limit for the current stage of the game and calls SpawnCustomer,
 * which takes an object from the pool, claims a free spot and hands over to CustomerController.
 * The customer calls RemoveCustomer when it has reached its exit, and that makes room for another.
 */
#include "game/farm/CustomerManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/CustomerController.h"

namespace hm {

void CustomerManager::Awake() {
    instance = this;
}

void CustomerManager::OnDestroy() {
    // Clears the shared reference only if it still points here, so a manager that has already
    // taken over is kept.
    if (instance.Get() == this) instance = nullptr;
}

void CustomerManager::Start() {
    StartCoroutine(SpawnLoop());
}

Routine CustomerManager::SpawnLoop() {
    std::uniform_int_distribution<int> wait(10, 14);
    for (;;) {
        // The mission is read before the wait, so a tutorial that ends during it still gets a
        // limit of 1 for this round.
        if (PlayerPrefSave::IdMissionCurrent() < CustomerController::kLastTutorialMission) {
            co_await WaitSeconds(2.f);
            MaxCustomer = 1;
        } else {
            co_await WaitSeconds(float(wait(random_)));
            MaxCustomer = 3;
        }
        // Below the first level the loop keeps turning, so customers start within a round of
        // reaching it.
        if (PlayerPrefSave::LevelCurrent() >= kFirstLevel) SpawnCustomer();
    }
}

int CustomerManager::LiveCustomers() const {
    return int(std::count_if(customerControllers.begin(), customerControllers.end(),
                             [](const Ref<CustomerController>& c) { return c.Get() != nullptr; }));
}

Transform* CustomerManager::RandomSpawn() {
    if (posSpawn.empty()) return nullptr;
    std::uniform_int_distribution<size_t> pick(0, posSpawn.size() - 1);
    return posSpawn[pick(random_)].Get();
}

void CustomerManager::SpawnCustomer() {
    // Dead references go first, as the size of this list is compared with MaxCustomer below.
    std::erase_if(customerControllers, [](const Ref<CustomerController>& c) { return c.Get() == nullptr; });
    std::vector<PosWait*> free;
    // These pointers reach into ListPosWait, so that vector must not grow or shrink while they are
    // in use.
    for (PosWait& spot : ListPosWait)
        if (!spot.customerWait.Get() && spot.posWait.Get()) free.push_back(&spot);
    if (int(customerControllers.size()) >= MaxCustomer || free.empty()) return;
    const bool tutorial = PlayerPrefSave::IdMissionCurrent() < CustomerController::kLastTutorialMission;
    // A farm with too few spots cannot seat the tutorial customer; the content check names it.
    if (tutorial && free.size() <= size_t(kTutorialSpot)) return;
    if (!prefCustomer.valid()) {
        Log::Warn("CustomerManager: no customer template, no customer comes");
        return;
    }

    GameObject* object = SCR_Pool::GetFreeObject(prefCustomer);
    CustomerController* customer = object ? object->GetComponent<CustomerController>() : nullptr;
    if (!customer) {
        Log::Warn("CustomerManager: the customer template has no CustomerController");
        if (object) object->SetActive(false);
        return;
    }
    object->name = "customer" + std::to_string(tempX);
    customerControllers.push_back(customer);

    PosWait* spot = nullptr;
    Transform* start = nullptr;
    if (tutorial) {
        // Indexes the free spots, not ListPosWait: were the first spot taken, this would be the
        // sixth one.
        spot = free[kTutorialSpot];
        start = spot->posWait.Get();
        if (PlayerPrefSave::IdMissionCurrent() == kTutorialMissionGuided)
            if (GameManager* manager = GameManager::instance.Get()) {
                // Index 7 needs at least 8 entries.
                if (manager->targetArrowLookat.size() <= size_t(kTutorialMissionGuided))
                    manager->targetArrowLookat.resize(kTutorialMissionGuided + 1);
                manager->targetArrowLookat[kTutorialMissionGuided] = spot->posWait;
                if (manager->targetMissionLookat.size() <= size_t(kTutorialMissionGuided))
                    manager->targetMissionLookat.resize(kTutorialMissionGuided + 1);
                manager->targetMissionLookat[kTutorialMissionGuided] = spot->posWait;
            }
    } else {
        std::uniform_int_distribution<size_t> pick(0, free.size() - 1);
        spot = free[pick(random_)];
        start = RandomSpawn();
    }
    spot->customerWait = customer;
    if (start) {
        // Placement comes before InitCustomer, which already sends the agent towards its spot and
        // so needs it at the start point.
        object->transform()->SetPosition(start->position());
        if (NavMeshAgent* a = customer->agent.Get()) a->Warp(start->position());
    }
    // The exit is drawn separately from the start, so a customer may leave by another road point.
    customer->InitCustomer(RandomSpawn(), spot->posWait.Get(), tempX);
    // Cycles 0, 1, 2, so successive orders cover 30, 60 and 120 s of production.
    tempX = (tempX + 1) % 3;
}

void CustomerManager::RemoveCustomer(CustomerController* customer) {
    std::erase_if(customerControllers, [customer](const Ref<CustomerController>& c) {
        return c.Get() == nullptr || c.Get() == customer;
    });
    for (PosWait& spot : ListPosWait)
        if (spot.customerWait.Get() == customer) {
            spot.customerWait = nullptr;
            break;
        }
}

}  // namespace hm
