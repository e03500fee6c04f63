#pragma once

#include <random>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/time/Routine.h"
#include "game/core/GameRandom.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/StatusTree.h"

namespace hm {

class DataManager;
class GameObject;
class RadialFill;
class Transform;
struct ItemProduct;

// A fruit tree: its fruit grows on a countdown that stands still while the game is closed, then
// is picked by tapping. Pick opens a close-up and the tree panel; every tap shakes the tree, and a
// tap at least half a second after the last drop shakes the next fruit down; the tap after the
// last fruit fell puts them all in storage and the tree grows again. Gems or a video finish the
// growth early.
// Built by FruitTreePrefab (game/prefabs/FruitTreePrefab.h).
class TreeController : public BaseFarm {
public:
    static constexpr const char* kKeyStatus = "statusTree";
    static constexpr const char* kKeyTime = "timeGrow";
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeBackSeconds = 0.1f;
    static constexpr float kCollectStep = 0.1f;
    static constexpr int kTextGemsShort = 52;

    StatusTree statusTree = StatusTree::growing;
    int idProduct = 6;
    Ref<Transform> objShake;
    Ref<GameObject> objTimer;
    Ref<RadialFill> imgTimer;
    Template prefFruit;
    Ref<GameObject> CameraView;
    std::vector<Ref<GameObject>> listFruitOnTree;
    std::vector<Ref<GameObject>> fruitTemp;
    Ref<DataManager> dataManager;
    bool isActionHarvest = false;
    float timeTap = 0.5f;
    float timeTemp = 0.f;
    int idHarvest = 0;
    int gemReduce = 0;
    bool playerOnField = false;
    bool isLeft = false;
    float rd = 0.f;

    const ItemProduct& Product() const;

    void GrowTree(float timeGrow);
    void ActionHarvest();
    void ReduceTimeByGem();
    void ReduceTimeByAds();
    void LoadSaveGame();
    // One tap of the picking: a shake, and a drop (or the end) when the last drop is old enough.
    void Tap();

    std::vector<SavedKey> SavedKeys() const override;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void SeedRandom(uint32_t seed) { random_.seed(seed); }

private:
    Routine effectHarvest(std::vector<Ref<GameObject>> fruit);
    void GrowTick();
    void GrowComplete();
    void ShowFruit(bool show);
    void OfferPick();
    void OfferSpeedUps();
    void EndPicking();

    std::mt19937 random_{GameRandom::NextSeed()};
    mutable bool productReported_ = false;
};

}  // namespace hm
