#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/GameRandom.h"
#include "game/core/data/GameData.h"

namespace hm {

// Holds the authored tables for the whole run and runs the boot sequence: count the start, set
// the frame rate, cut product times to whole seconds, then show the boot screen for 2 s and go to
// the farm. The tables are its GameData, so they read as dataManager->dataProduct and so on.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class DataManager : public Component, public GameData {
public:
    static inline Ref<DataManager> instance;

    bool testDataa = false;  // shows the HUD's test buttons

    // Takes every table of a load.
    void SetTables(GameData data);

    void Awake() override;
    void Start() override;

    // A uniformly random customer name (an empty one when the table has none).
    CustomerName RandomName();

private:
    Routine LoadFarm();

    std::mt19937 random_{GameRandom::NextSeed()};
};

}  // namespace hm
