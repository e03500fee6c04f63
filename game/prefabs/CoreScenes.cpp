/*
 * Fills the game's scenes in code. The boot builder creates the managers and the canvas, then
 * wires them by pointer as it goes, so its order is one of dependency: whatever hands out a
 * pointer is made before the piece that takes it. Settings flow from the services argument into
 * the backend, ad and attribution components, while the tables, which may be null, feed the
 * language, the decoration screen and the data manager. The farm and decoration room builders are
 * short and do not depend on the boot builder's local objects.
 */
#include "game/prefabs/CoreScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/Main.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/prefabs/DecoRoomPrefab.h"
#include "game/prefabs/EffectPrefabs.h"
#include "game/prefabs/rewards/RewardsInterface.h"
#include "game/prefabs/ui/CustomerPanelPrefab.h"
#include "game/prefabs/ui/DecoScreenPrefab.h"
#include "game/prefabs/ui/HouseAdPrefab.h"
#include "game/prefabs/ui/HudPrefab.h"
#include "game/prefabs/ui/MachinePanelPrefab.h"
#include "game/prefabs/ui/NeedBreakPrefab.h"
#include "game/prefabs/ui/NoConnectionPrefab.h"
#include "game/prefabs/ui/OfferWallPrefab.h"
#include "game/prefabs/ui/OrderBoardPrefab.h"
#include "game/prefabs/ui/StoragePrefab.h"
#include "game/prefabs/ui/UiPrefabs.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/services/AdManager.h"
#include "game/services/AppTracking.h"
#include "game/services/BackendEventSink.h"
#include "game/services/HttpGameBackend.h"
#include "game/services/PlayfabManager.h"
#include "game/services/SingularManager.h"
#include "game/services/TenjinController.h"
#include "game/services/Tenjin_Manager.h"
#include "game/ui/BackKey.h"
#include "game/ui/UINeedBreak.h"

namespace hm {

namespace {

template <class T>
T* Manager(const char* name) {
    // Hands back the component rather than its object, so callers can fill in its fields straight
    // away.
    return GameObject::Create(name)->AddComponent<T>();
}

GameObject* Ground(const char* name, glm::vec3 size) {
    GameObject* ground = GameObject::Create(name);
    ground->transform()->SetLocalScale(size);
    return ground;
}

}  // namespace

void CoreScenes::BuildBoot(Scene& /*scene*/, std::shared_ptr<const GameData> tables,
                           const Services& services) {
    // The bus first: every other manager may listen from its first OnEnable.
    Manager<Observer::EventDispatcher>(Observer::EventDispatcher::kObjectName);
    Manager<GameStateManager>("GameStateManager");
    Manager<SceneController>("SceneController");
    LanguageManager* language = Manager<LanguageManager>("LanguageManager");
    // Set as soon as the manager exists, before any interface is built; without tables the manager
    // keeps what it started with.
    if (tables) language->Language = tables->Language;
    PlayfabManager* playfab = Manager<PlayfabManager>("PlayfabManager");
    // Without an address there is no backend: the login fails at once and the game plays offline.
    HttpGameBackend* backend = nullptr;
    if (!services.settings.backend.address.empty()) {
        backend = Manager<HttpGameBackend>("GameBackend");
        backend->address = services.settings.backend.address;
        // Taken from the world, which is given a client here if it has none yet.
        backend->http = &World::Current().GetOrAddSystem<HttpClient>();
        playfab->backend = backend;
    }
    AdManager* ads = Manager<AdManager>("AdManager");
    const AdSettings& ad = services.settings.advertising;
    ads->sdkKey = ad.sdkKey;
    ads->userId = ad.userId;
    ads->bannerAdUnitId = ad.bannerAdUnitId;
    ads->interstitialAdUnitId = ad.interstitialAdUnitId;
    ads->rewardedAdUnitId = ad.rewardedAdUnitId;
    ads->timer = ad.timer;
    ads->welcomeTimer = ad.welcomeTimer;
    // The fill mode is Serve unless the caller of BuildBoot chose another.
    ads->network = HouseAdPrefab::Build(services.ads);
    TenjinController* tenjin = Manager<TenjinController>("TenjinController");
    SingularManager* singular = Manager<SingularManager>("SingularManager");
    // Both attribution managers share this one sink. With an empty backend address the block is
    // skipped and their sink fields stay as constructed.
    if (backend) {
        BackendEventSink* events = Manager<BackendEventSink>("AttributionEvents");
        events->backend = backend;
        tenjin->sink = events;
        singular->sink = events;
    }
    Manager<Tenjin_Manager>("Tenjin_Manager");
    Manager<AppTracking>("AppTracking");
    UIController* ui = Manager<UIController>("UIController");
    // The interface lives in the boot scene for the whole run, above every farm and room.
    Canvas* canvas = UiStyle::GameCanvas("Canvas");
    ui->canvas = canvas;
    // Has to come before the effects, storage, order board and rewards, which all take the HUD it
    // returns.
    const ProgressionInterface progression = AddProgressionInterface(canvas->transform(), ui);
    // Over the HUD's counters, under every panel and popup.
    DecoScreenPrefab::Build(canvas->transform(), tables ? &tables->DataDeco : nullptr);
    EffectPrefabs::Build(canvas, progression.hud);
    BuildBootInterface(canvas->transform());
    AddStorageInterface(canvas->transform(), progression.hud);
    AddOrderBoard(canvas->transform(), progression.hud, ui);
    Template(CustomerPanelPrefab::kName, &CustomerPanelPrefab::Build).Instantiate(canvas->transform());
    Template(MachinePanelPrefab::kName, &MachinePanelPrefab::Build).Instantiate(canvas->transform());
    AddRewardsInterface(canvas->transform(), progression.hud, ui);
    AddLevelUpPopup(canvas->transform());
    // The ad manager was made before there was a canvas, so its break popup can only be filled in
    // here.
    ads->uiNeedBreak = NeedBreakPrefab::Build(canvas->transform());
    // Over every panel, since the offers panel opens it.
    OfferWallPrefab::Build(canvas->transform(), services.settings.offerwall);
    // The decoration screen was built before this manager existed, which is why it was given its
    // catalogue from the tables argument.
    DataManager* data = Manager<DataManager>("DataManager");
    if (tables) data->SetTables(*tables);
    // Lets the service overwrite one level's experience need. The Ref is tested on each call, so a
    // missing data manager gives false instead of a bad access. Rows count from 0: with 10 levels
    // loaded, row 9 is changed and row 10 is refused with false.
    playfab->setExpNeed = [data = Ref<DataManager>(data)](size_t row, int expNeed) {
        if (!data || row >= data->dataLevelUp.size()) return false;
        data->dataLevelUp[row].expNeed = float(expNeed);
        return true;
    };
    // Created once the tables are set and the panels are wired, so both are in place for it.
    Manager<Main>("Main");
    Manager<AudioManager>("AudioManager");
    Manager<BackKey>("BackKey");
    NoConnectionPrefab::Build();
}

void CoreScenes::BuildFarm(Scene& /*scene*/) {
    Ground("Ground", {60.f, 1.f, 60.f});
    GameManager* manager = Manager<GameManager>("GameManager");
    // An empty object, enough to fill the manager's field on this bare farm.
    manager->objUnlockLevel4 = GameObject::Create("objUnlockLevel4");
}

// Without tables a null catalogue is passed on; otherwise the pointer leads into the caller's
// tables, as no copy is made here.
void CoreScenes::BuildDecorRoom(Scene& /*scene*/, const GameData* tables) {
    DecoRoomPrefab::Build(tables ? &tables->DataDeco : nullptr);
}

}  // namespace hm
