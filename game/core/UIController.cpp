#include "game/core/UIController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SceneController.h"
#include "game/services/PlayfabManager.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// The change as whole units, truncated toward zero and kept inside the backend's 32-bit range.
int WholeUnits(double change) {
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return int(std::clamp(std::trunc(change), -kMax, kMax));
}

}  // namespace

void UIController::Awake() {
    instance = this;
}

void UIController::Start() {
    // Creates the first product's stock key and makes every stock display refresh.
    ChangeProduct(0, 0);
    Invoke("ShowBalances", 4.5f, [this] {
        ChangeGold(0, true);
        ChangeGem(0, true);
    });
}

void UIController::ChangeGold(double _GoldChange, bool playfab) {
    PlayerPrefSave::SetGold(std::max(0.0, PlayerPrefSave::Gold() + _GoldChange));
    if (playfab) {
        PlayfabManager* backend = PlayfabManager::Instance.Get();
        if (_GoldChange > 0) {
            Log::Debug("plus");
            if (backend) backend->AddCoins(WholeUnits(_GoldChange));
        } else if (_GoldChange < 0) {
            Log::Debug("substract");
            if (backend) backend->SubstractCoins(-WholeUnits(_GoldChange));
        }
    }
    EventDispatcherExtension::PostEvent<EventID::OnChangeGold>(this);
}

void UIController::ChangeGem(double _GemChange, bool playfab) {
    PlayerPrefSave::SetGem(std::max(0.0, PlayerPrefSave::Gem() + _GemChange));
    if (playfab) {
        PlayfabManager* backend = PlayfabManager::Instance.Get();
        if (backend && _GemChange > 0) backend->AddGems(WholeUnits(_GemChange));
        if (backend && _GemChange < 0) backend->SubstractGems(-WholeUnits(_GemChange));
    }
    EventDispatcherExtension::PostEvent<EventID::OnChangeGem>(this);
}

void UIController::ChangeProduct(int _idProduct, int _countChange) {
    PlayerPrefSave::ChangeTotalProduct(_idProduct, _countChange);
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
}

void UIController::OnApplicationPause(bool paused) {
    if (paused && FarmLoaded()) PlayerPrefSave::SetTimeExit(PlayerPrefSave::CurrentDateTimeText());
}

namespace {

GameStateManager::StateDelegate StateHandler(UIController* self) {
    return GameStateManager::StateDelegate::Bind<&UIController::OnStateChanged>(self);
}

}  // namespace

void UIController::OnEnable() {
    GameStateManager::OnStateChanged.Add(StateHandler(this));
}
void UIController::OnDisable() {
    GameStateManager::OnStateChanged.Remove(StateHandler(this));
}

void UIController::OnStateChanged(GameState current, GameState /*last*/, Object* /*data*/) {
    // Leaving the farm for the room unloads it; its objects were saved up to this moment.
    if (current == GameState::SceneDecorRoom)
        PlayerPrefSave::SetTimeExit(PlayerPrefSave::CurrentDateTimeText());
}

void UIController::OnApplicationQuit() {
    if (FarmLoaded()) PlayerPrefSave::SetTimeExit(PlayerPrefSave::CurrentDateTimeText());
}

bool UIController::FarmLoaded() {
    // Only a farm that has loaded has caught up to this moment. A pause or quit during loading
    // or in the room leaves TimeExit as it was, so the next farm still counts all the time away
    // from the moment it was left.
    const Scene* farm = World::Current().GetSceneByBuildIndex(SceneController::kFarmScene);
    return farm && farm->isLoaded();
}

}  // namespace hm
