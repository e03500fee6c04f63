#pragma once

#include <memory>

#include "engine/core/Scene.h"
#include "game/core/data/GameData.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/services/ServiceSettings.h"

namespace hm {

// The three scenes by build index: 0 boot (the managers that live for the whole run), 1 farm and
// 2 decoration room.
class CoreScenes {
public:
    static constexpr int kBoot = 0;
    static constexpr int kFarm = 1;
    static constexpr int kDecorRoom = 2;

    // What the boot scene's services are given: their settings and what the house advertising
    // network serves.
    struct Services {
        ServiceSettings settings;
        HouseAdNetwork::Fill ads = HouseAdNetwork::Fill::Serve;
    };

    // The boot scene's data manager takes a copy of these tables.
    static void BuildBoot(Scene& scene, std::shared_ptr<const GameData> tables, const Services& services);
    // A bare farm: the ground and its GameManager with the object shown below level 4.
    static void BuildFarm(Scene& scene);
    // The decoration house (DecoRoomPrefab), its rooms furnished from the tables' catalogue.
    static void BuildDecorRoom(Scene& scene, const GameData* tables);
};

}  // namespace hm
