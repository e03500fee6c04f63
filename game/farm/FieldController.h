#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/StatusPlayer.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/StatusField.h"

namespace hm {

class Collider;
class DataManager;
class GameObject;
class ItemOnField;
class RadialFill;
struct ItemProduct;

// A plot of crop cells growing one crop. The farmer walks into its zone and is offered Seed,
// Harvest, or (while it grows, once the tutorial has shown the basics) gems for watering and an
// advertisement to finish at once; then walks over the cells to work them.
// Built by FieldPrefab::BuildField (game/prefabs/FieldPrefab.h).
class FieldController : public BaseFarm {
public:
    static constexpr const char* kKeyStatus = "statusField";
    static constexpr const char* kKeyTime = "TimeCooldown";
    // Below this mission a crop grows in kTutorialGrowSeconds and no speed-up is offered.
    static constexpr int kMissionSpeedUp = 2;
    static constexpr float kTutorialGrowSeconds = 2.f;

    std::vector<Ref<ItemOnField>> ListItemOnField;
    StatusField currentStatus = StatusField::free;  // the placed value until the save is read
    bool playerOnField = false;
    Ref<RadialFill> imgTime;
    Ref<GameObject> objTimer;
    bool watering = false;  // paid for: the farmer may water this field's cells
    int idProduct = 0;
    Ref<DataManager> dataManager;
    bool isTut = false;
    int gemReduce = 0;  // the gem price last offered for watering

    // The crop's row of the product table (an empty row, reported once, when idProduct has none).
    const ItemProduct& Product() const;

    // The action panel's buttons.
    void PressSeed();
    void PressHarvest();
    void UseGemWater();
    void UseAdsHarvest();

    void ChangeItemOnField(StatusField statusField);
    // Starts the growth once every cell carries a plant.
    void CheckChangeStatusGrow();
    // Back to free once every plant is harvested.
    void CheckChangeStatusFree();
    // Ends the growth at the next tick once every cell is watered.
    void CheckWaterAll();
    void LoadSaveGame();

    std::vector<SavedKey> SavedKeys() const override;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void GrowComplete();
    void LoadComplete();
    void ShowTimer(bool show);
    void TweenFill();

    void OfferSeed();
    void OfferHarvest();
    void OfferWater();
    void OfferAds();
    void PostAnim(StatusPlayer status);

    mutable bool productReported_ = false;
};

}  // namespace hm
