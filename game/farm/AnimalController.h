#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/time/Routine.h"
#include "game/core/GameRandom.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/StatusAnimal.h"

namespace hm {

class AnimalAutoMove;
class Collider;
class DataManager;
class GameObject;
class RadialFill;
class Transform;
struct ItemProduct;

// An animal pen: its animals eat foodNeed units of one product from storage and, after the yield's
// growth time, leave Quantity units of another lying in the pen for the farmer to collect. The
// farmer works it from the action panel while standing in its zone: Feed when hungry, gems or an
// advertisement to hurry the growth, Collect when the yield is ready. Food that is short is
// offered for sale through the buy-more popup, whose purchase feeds the animals at once.
// Built by AnimalPenPrefab (game/prefabs/AnimalPenPrefab.h).
class AnimalController : public BaseFarm {
public:
    static constexpr const char* kKeyStatus = "statusAnimal";
    static constexpr const char* kKeyTime = "TimeCooldown";
    // The pen ignores the farmer for this long after it is built.
    static constexpr float kDeafSeconds = 1.5f;
    // Below this mission a feeding grows in kTutorialGrowSeconds.
    static constexpr int kMissionFullGrowth = 4;
    static constexpr float kTutorialGrowSeconds = 2.f;
    // During this mission (the feeding lesson) the speed-ups come with the feeding, not on arrival.
    static constexpr int kMissionFeedLesson = 2;
    static constexpr int kMissionFeed = 2;
    static constexpr int kMissionCollect = 3;
    static constexpr float kFeedOfferDelay = 0.5f;
    static constexpr float kCollectStep = 0.1f;
    // Produce lies at random within this distance of the pen's centre along x and z.
    static constexpr float kProduceSpread = 2.5f;
    // The food flies into the pen from this high above it.
    static constexpr float kFeedEffectHeight = 5.f;
    static constexpr int kProductEgg = 8;
    static constexpr int kProductMilk = 9;

    int idFood = 0;
    int foodNeed = 3;
    int idProduct = 1;
    int Quantity = 0;                            // copied from the yield's row when the pen starts
    StatusAnimal status = StatusAnimal::hungry;  // the placed value until the save is read
    std::string iconHarvest;                     // emoji code point of the Collect and speed-up buttons
    Ref<GameObject> objTimer;
    Ref<RadialFill> imgTime;
    Ref<Transform> posProduct;
    // The produce lying in the pen, pooled; built by the pen's prefab in the yield's shape and colour.
    Template prefProduct;
    std::vector<Ref<AnimalAutoMove>> listAnimal;
    bool playerOnField = false;
    Ref<DataManager> dataManager;
    std::vector<Ref<GameObject>> listProductHarvest;  // the produce lying in the pen
    int gemReduce = 0;
    Ref<Collider> collider;  // the pen's zone

    // The rows of the yield and of the food (an empty row, reported once, when the id has none).
    const ItemProduct& Product() const;
    const ItemProduct& Food() const;

    // The action panel's buttons; FeedAnimal also runs again once bought food arrives.
    void FeedAnimal();
    void HarvestAnimal();
    void ReduceTimeAnimalByGem();
    void ReduceTimeByAds();

    void ChangeStatusAnimal(StatusAnimal _status);
    void SpawnProductObject();
    void LoadSaveGame();
    // Opens the zone to the farmer.
    void Delay();

    std::vector<SavedKey> SavedKeys() const override;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void SeedRandom(uint32_t seed) { random_.seed(seed); }

private:
    Routine effectHarvest(std::vector<Ref<GameObject>> produce);
    void GrowTick();
    void GrowComplete();
    void LoadComplete();
    void StartGrowth(float seconds, bool fromLoad);
    void ShowTimer(bool show);
    void PenSound();

    void OfferFeed();
    void OfferCollect();
    void OfferAds();
    void OfferGem();

    std::mt19937 random_{GameRandom::NextSeed()};
    mutable bool productReported_ = false;
    mutable bool foodReported_ = false;
};

}  // namespace hm
