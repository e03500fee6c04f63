/*
 * Prepares the run in a fixed order: Awake counts the start, Start adjusts the product times, and
 * the LoadFarm coroutine settles the balances before it opens the farm.
 */
#include "game/core/DataManager.h"

#include "engine/time/Time.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/ConfigTimeAllProduct.h"
#include "game/services/PlayfabManager.h"

namespace hm {

void DataManager::SetTables(GameData data) {
    // Assigns only the GameData part, so the component itself and its random generator stay as
    // they are.
    static_cast<GameData&>(*this) = std::move(data);
}

void DataManager::Awake() {
    instance = this;
    // The decoration rooms count their idle income from the very first start.
    if (PlayerPrefSave::CountPlayGame() == 0)
        PlayerPrefSave::SetTimeTotalIdleDeco(PlayerPrefSave::CurrentDateTimeText());
    // Must follow the check above, which recognises the first start by a count still at 0.
    PlayerPrefSave::SetCountPlayGame(SaturatingAdd(PlayerPrefSave::CountPlayGame(), 1));
}

void DataManager::Start() {
    Time::SetTargetFrameRate(60);
    Config_TimeAllProduct(dataProduct);
    StartCoroutine(LoadFarm());
}

Routine DataManager::LoadFarm() {
    GameStateManager::LoadMain(nullptr);
    co_await WaitSeconds(2.f);
    // Looked up after the wait, which gives the inventory time to arrive; without it the saved
    // balances stand.
    if (const PlayfabManager* backend = PlayfabManager::Instance.Get();
        backend && backend->inventoryReceived) {
        PlayerPrefSave::SetGold(backend->DeviceGold());
        PlayerPrefSave::SetGem(backend->DeviceGems());
    }
    if (UIController* ui = UIController::instance.Get()) {
        ui->ChangeGem(0, true);
        ui->ChangeGold(0, true);
    }
    GameStateManager::SceneFarm(nullptr);
}

CustomerName DataManager::RandomName() {
    // With an empty table, size() - 1 would wrap round to the largest size_t.
    if (listnameCustomer.empty()) return {};
    std::uniform_int_distribution<size_t> pick(0, listnameCustomer.size() - 1);
    return listnameCustomer[pick(random_)];
}

}  // namespace hm
