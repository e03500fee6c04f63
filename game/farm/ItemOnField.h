#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/StatusField.h"

namespace hm {

class Collider;
class FieldController;
class GameObject;

// One crop cell of a field. The farmer works it by walking over it: sowing plants it, watering
// waters it, harvesting takes its crop to storage.
// Built by FieldPrefab, as a field's cell or on its own (game/prefabs/FieldPrefab.h).
class ItemOnField : public BaseFarm {
public:
    static constexpr const char* kKeyPlant = "StatusItemOnField";

    // 0: the young plant, 1: the grown one (a watered young plant, a ripe crop).
    std::array<Ref<GameObject>, 2> objStatus;
    Ref<FieldController> fieldController;  // set by the field when it starts
    bool onTree = false;                   // a plant stands here; saved
    bool isWater = false;                  // watered during this growth; not saved
    bool isTut = false;                    // planted from the start when nothing is saved

    // Reads the saved plant ("True" / "False", any case).
    void LoadSaveGame();
    std::vector<SavedKey> SavedKeys() const override;
    // Shows what the field's state says of this cell; a free field clears the plant.
    void StatusItemOnField(StatusField statusField);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void WorkedByFarmer(Collider& farmer);
    void WorkedByStaff();
    // Hides both visuals, then shows the one of index (none for -1).
    void ShowVisual(int index);
    void SavePlant();
    void PlayFieldSound();
};

}  // namespace hm
