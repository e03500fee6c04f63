/*
 * Fills the PrefabRegistry with pairs of a name and a builder, so that a scene file can ask for an
 * object by text. SceneFile::Parse looks up the prefab of each placement there and refuses an
 * unknown one, and SceneFile::InstantiatePlacement later fetches the builder by the same name. The
 * registration therefore has to run before a scene is read, as CheckScenes does with its first
 * statement. Nothing is built here: the calls hand over the addresses of builders.
 */
#include "game/prefabs/PrefabCatalogue.h"

#include "engine/core/Template.h"
#include "game/prefabs/AnimalPenPrefab.h"
#include "game/prefabs/ChestPrefab.h"
#include "game/prefabs/CustomerPrefab.h"
#include "game/prefabs/DecorPrefabs.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/FarmerPrefab.h"
#include "game/prefabs/FieldPrefab.h"
#include "game/prefabs/FruitTreePrefab.h"
#include "game/prefabs/GameManagerPrefab.h"
#include "game/prefabs/JoystickPrefab.h"
#include "game/prefabs/MachinePrefab.h"
#include "game/prefabs/MainHousePrefab.h"
#include "game/prefabs/OderHousePrefab.h"
#include "game/prefabs/StorageHousePrefab.h"
#include "game/prefabs/UnlockItemPrefab.h"
#include "game/prefabs/rewards/RewardPopupPrefabs.h"
#include "game/prefabs/rewards/ShopPrefabs.h"
#include "game/prefabs/rewards/WheelPrefab.h"
#include "game/prefabs/ui/ActionPanelPrefab.h"
#include "game/prefabs/ui/HudPrefab.h"
#include "game/prefabs/ui/LevelUpPrefab.h"
#include "game/prefabs/ui/LoadingScreenPrefab.h"
#include "game/prefabs/ui/MissionPrefab.h"
#include "game/prefabs/ui/NoticePrefab.h"
#include "game/prefabs/ui/SettingsPanelPrefab.h"

namespace hm {

// A builder that is renamed or removed stops the compile here. A changed name does not: it shows
// up when a scene file that still uses the old text is parsed and its placement is refused.
void RegisterScenePrefabs() {
    // Scenery.
    PrefabRegistry::Register("Ground", &DecorPrefabs::BuildGround);
    // The scenery names are texts written out here, not constants of DecorPrefabs, so changing one
    // means changing the scene files that use it as well.
    PrefabRegistry::Register("Fence", &DecorPrefabs::BuildFence);
    PrefabRegistry::Register("Tree", &DecorPrefabs::BuildTree);
    PrefabRegistry::Register("Woods", &DecorPrefabs::BuildWoods);
    PrefabRegistry::Register("Bush", &DecorPrefabs::BuildBush);
    PrefabRegistry::Register("Rock", &DecorPrefabs::BuildRock);
    PrefabRegistry::Register("Flowers", &DecorPrefabs::BuildFlowers);
    PrefabRegistry::Register("Pond", &DecorPrefabs::BuildPond);
    PrefabRegistry::Register("Gate", &DecorPrefabs::BuildGate);
    PrefabRegistry::Register("Marker", &DecorPrefabs::BuildMarker);

    // The farm's objects.
    PrefabRegistry::Register(GameManagerPrefab::kName, &GameManagerPrefab::Build);
    // SceneFile::CheckFarm finds the tutorial field by comparing a placement's prefab with kField,
    // so the field has to stay registered under that constant.
    PrefabRegistry::Register(FieldPrefab::kField, &FieldPrefab::BuildField);
    PrefabRegistry::Register(FieldPrefab::kCell, &FieldPrefab::BuildCell);
    PrefabRegistry::Register(AnimalPenPrefab::kName, &AnimalPenPrefab::Build);
    // SceneFile::Parse recognises plots by SceneFile::kUnlockItem, a separate constant with the
    // text "UnlockItem". Both constants must hold the same text, or the check that a plot reveals
    // an existing placement passes plots by.
    PrefabRegistry::Register(UnlockItemPrefab::kName, &UnlockItemPrefab::Build);
    PrefabRegistry::Register(FarmPieces::kProduce, &FarmPieces::BuildProduce);
    // SceneFile::CheckReferences checks the recipes of placements registered under this name.
    PrefabRegistry::Register(MachinePrefab::kName, &MachinePrefab::Build);
    PrefabRegistry::Register(StorageHousePrefab::kName, &StorageHousePrefab::Build);
    PrefabRegistry::Register(MainHousePrefab::kName, &MainHousePrefab::Build);
    PrefabRegistry::Register(OderHousePrefab::kName, &OderHousePrefab::Build);
    // The manager and the single customer are separate prefabs. The waiting spots are counted on
    // placements of kManager, not on those of kName.
    PrefabRegistry::Register(CustomerPrefab::kManager, &CustomerPrefab::BuildManager);
    PrefabRegistry::Register(CustomerPrefab::kName, &CustomerPrefab::Build);
    PrefabRegistry::Register(FruitTreePrefab::kName, &FruitTreePrefab::Build);
    PrefabRegistry::Register(FruitTreePrefab::kFallingFruit, &FruitTreePrefab::BuildFallingFruit);
    PrefabRegistry::Register(ChestPrefab::kName, &ChestPrefab::Build);

    // The farmer, the camera that follows it and the stick that steers it.
    PrefabRegistry::Register(FarmerPrefab::kName, &FarmerPrefab::Build);
    PrefabRegistry::Register(JoystickPrefab::kName, &JoystickPrefab::Build);
    PrefabRegistry::Register(FarmCameraPrefab::kName, &FarmCameraPrefab::Build);

    // The interface.
    PrefabRegistry::Register(HudPrefab::kName, &HudPrefab::Build);
    PrefabRegistry::Register(MissionPrefab::kName, &MissionPrefab::Build);
    PrefabRegistry::Register(MissionPrefab::kMarker, &MissionPrefab::BuildMarker);
    PrefabRegistry::Register(LevelUpPrefab::kName, &LevelUpPrefab::Build);
    PrefabRegistry::Register(LevelUpPrefab::kItem, &LevelUpPrefab::BuildItem);
    PrefabRegistry::Register(LoadingScreenPrefab::kName, &LoadingScreenPrefab::Build);
    PrefabRegistry::Register(SettingsPanelPrefab::kName, &SettingsPanelPrefab::Build);
    PrefabRegistry::Register(NoticePrefab::kName, &NoticePrefab::Build);
    PrefabRegistry::Register(ActionPanelPrefab::kName, &ActionPanelPrefab::Build);

    // The wheel, the reward popups and the shops.
    PrefabRegistry::Register(WheelPrefab::kName, &WheelPrefab::Build);
    PrefabRegistry::Register(RewardPopupPrefabs::kGold, &RewardPopupPrefabs::BuildGold);
    PrefabRegistry::Register(RewardPopupPrefabs::kGem, &RewardPopupPrefabs::BuildGem);
    PrefabRegistry::Register(RewardPopupPrefabs::kBoost, &RewardPopupPrefabs::BuildBoost);
    PrefabRegistry::Register(ShopPrefabs::kGemShop, &ShopPrefabs::BuildGemShop);
    PrefabRegistry::Register(ShopPrefabs::kCoinShop, &ShopPrefabs::BuildCoinShop);
    PrefabRegistry::Register(ShopPrefabs::kRubyShop, &ShopPrefabs::BuildRubyShop);
    PrefabRegistry::Register(ShopPrefabs::kCurrencyShop, &ShopPrefabs::BuildCurrencyShop);
    PrefabRegistry::Register(ShopPrefabs::kBundle, &ShopPrefabs::BuildBundle);
}

}  // namespace hm
