/*
 * Loads and checks the game's content, then wires it into the World. The data tables, the farm
 * scene and the service settings add their messages to one list, so a single run reports problems
 * from all three. Only when the load is good are the options kept and the store, audio and scenes
 * set up, with the boot scene requested last.
 */
#include "game/boot/GameBootstrap.h"

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreSystem.h"
#include "engine/platform/WallClock.h"
#include "game/core/SaveRanges.h"
#include "game/core/data/GameDataLoader.h"
#include "game/prefabs/CoreScenes.h"
#include "game/prefabs/PrefabCatalogue.h"
#include "game/prefabs/SceneFile.h"
#include "game/presentation/LanguageManager.h"
#include "game/services/ServiceSettings.h"

namespace hm {

namespace {

// A local static is built on first use, so asking for the options before any install gives the
// defaults.
GameOptions& Installed() {
    static GameOptions options;
    return options;
}

std::unique_ptr<KeyValueStore> OpenStore(const GameOptions& options,
                                         const std::optional<std::filesystem::path>& dir) {
    if (options.memoryStore) return KeyValueStore::OpenInMemory();
    // Without a usable folder the store still opens, in memory, and says so.
    return dir ? KeyValueStore::Open(*dir) : KeyValueStore::OpenInMemory();
}

// Any word other than none or failing serves advertisements, the default "house" among them.
HouseAdNetwork::Fill AdFill(const std::string& ads) {
    if (ads == "none") return HouseAdNetwork::Fill::None;
    if (ads == "failing") return HouseAdNetwork::Fill::Fail;
    return HouseAdNetwork::Fill::Serve;
}

}  // namespace

const GameOptions& InstalledGameOptions() {
    return Installed();
}

bool InstallGame(World& world, const GameOptions& options, std::ostream& errors) {
    GameDataLoad load = LoadGameData(options.contentDir);
    RegisterScenePrefabs();
    // Runs even when the tables failed to load, with a null pointer in their place, so the scene's
    // own messages are still gathered.
    const std::shared_ptr<const SceneFile> farm =
        SceneFile::LoadForPlay(options.contentDir, "farm", load.ok() ? &load.data : nullptr, load.errors);
    // A memory store leaves the player's folder alone, its settings too.
    const std::optional<std::filesystem::path> dir =
        options.memoryStore ? std::nullopt : DataDir::Prepare(options.dataDir);
    CoreScenes::Services services;
    services.ads = AdFill(options.ads);
    ServiceSettings::Load(options.contentDir, dir ? &*dir : nullptr, services.settings, load.errors);
    if (!options.backend.empty()) {
        services.settings.backend.address = options.backend;
        while (services.settings.backend.address.ends_with('/')) services.settings.backend.address.pop_back();
    }
    // Stops before the stored options, the clock offset, the language and the World are changed.
    if (!load.ok()) {
        for (const std::string& e : load.errors) errors << e << '\n';
        return false;
    }
    Installed() = options;
    WallClock::SetOffsetSeconds(options.clockOffsetSeconds);
    LanguageManager::SetLanguageOverride(options.lang);
    world.AddSystem<KeyValueStoreSystem>(OpenStore(options, dir));
    SaveRanges::Apply(load.data);
    world.AddSystem<AudioSystem>(AudioBackend::Open(options.silentAudio));

    // This empties load.data, so whatever reads the tables through load, such as
    // SaveRanges::Apply, has to come earlier.
    auto tables = std::make_shared<const GameData>(std::move(load.data));
    world.RegisterScene(CoreScenes::kBoot, "Boot",
                        [tables, services](Scene& s) { CoreScenes::BuildBoot(s, tables, services); });
    // The lambda holds shared pointers to the scene file and the tables, which keeps both alive
    // after this function returns.
    world.RegisterScene(CoreScenes::kFarm, "Farm", [farm, tables](Scene&) { farm->Build(tables.get()); });
    world.RegisterScene(CoreScenes::kDecorRoom, "DecorRoom",
                        [tables](Scene& s) { CoreScenes::BuildDecorRoom(s, tables.get()); });
    world.LoadSceneAsync(CoreScenes::kBoot);
    return true;
}

}  // namespace hm
