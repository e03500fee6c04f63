#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/ListProduce.h"

namespace hm {

class Animator;
class Collider;
class DataManager;
class GameObject;
class RadialFill;
class Transform;
struct ItemProduct;

// A processing machine (the bakery, the popcorn maker…): its recipes turn goods from storage into
// a new product, one run at a time. Starting a recipe takes its materials at once; one started
// while another runs is queued, and the queue is served by recipe index. A finished output stands
// on the machine until it is collected through the machine panel, which the farmer opens by
// walking into the machine's zone. Runs go on while the game is closed: the next start works out
// what finished meanwhile. Built by MachinePrefab (game/prefabs/MachinePrefab.h).
class MachineController : public BaseFarm {
public:
    static constexpr const char* kKeyStatus = "statusProduct";  // followed by the recipe index
    static constexpr const char* kKeyTime = "TimeCooldown";
    // The machine ignores the farmer for this long after it is built, then reads its save.
    static constexpr float kDeafSeconds = 1.5f;
    // Below this mission every run lasts kTutorialRunSeconds.
    static constexpr int kMissionFullRun = 5;
    static constexpr float kTutorialRunSeconds = 2.f;
    static constexpr int kMissionStart = 4;
    static constexpr int kMissionCollect = 5;
    // The machine panel has this many rows, so no machine has more recipes.
    static constexpr int kMaxRecipes = 4;
    static constexpr const char* kTriggerProduce = "produce";
    static constexpr const char* kTriggerIdle = "idle";

    int IdNameMachine = 0;
    Ref<Animator> anim;
    Ref<GameObject> objFx;
    std::vector<ListProduce> listProduce;
    int idProduct = 2;  // the product row whose exp every collection grants
    Ref<GameObject> objTimer;
    Ref<RadialFill> imgTime;
    bool isProducing = false;
    std::vector<Ref<Transform>> listPosProduct;
    Ref<DataManager> dataManager;
    int idProductMissing = 0;
    int totalProductMissing = 0;
    Ref<Collider> collider;

    // The machine panel's Produce and Collect buttons, by recipe index, and its gem button
    // (already paid): the running recipe ends at the next tick.
    void GetMaterialAndProduce(int idProduce);
    void Harvest(int idProduce);
    void UseGem();

    // The product row of id (an empty row, reported once per machine, when there is none).
    const ItemProduct& Row(int id) const;
    // The recipe's run time as started now: the tutorial's 2 s below mission 5, else its row's.
    float RunSeconds(int idProduce) const;

    void LoadSaveGame();
    // The middle of the zone, on the ground: where the farmer stands to open the panel.
    glm::vec3 ZoneCentre() const;

    std::vector<SavedKey> SavedKeys() const override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void StartProduce(int idProduce);
    void StartProduceOffline(int idProduce, float timeRemain);
    void Run(int idProduce, float seconds);
    void ProduceTick(int idProduce);
    void ProduceComplete(int idProduce);
    void AutoProduce();
    void SpawnProduct(int idProduce);
    void SetStatus(int idProduce, StatusMachine status);
    void ShowWorking(bool working);
    bool Valid(int idProduce) const;

    mutable bool rowReported_ = false;
};

}  // namespace hm
