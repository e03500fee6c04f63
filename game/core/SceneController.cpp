/*
 * Swaps the farm and decoration scenes when the game state changes. The handler is registered only
 * while the component is enabled; it starts the unload of the scene being left and a coroutine
 * that loads the next one between a show and a hide event for the loading screen.
 */
#include "game/core/SceneController.h"

#include "engine/core/World.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameStateManager.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// One builder serves both Add and Remove, so the two calls name the same method on the same
// object.
GameStateManager::StateDelegate Handler(SceneController* self) {
    return GameStateManager::StateDelegate::Bind<&SceneController::OnStateChanged>(self);
}

}  // namespace

void SceneController::OnEnable() {
    GameStateManager::OnStateChanged.Add(Handler(this));
}

void SceneController::OnDisable() {
    GameStateManager::OnStateChanged.Remove(Handler(this));
}

void SceneController::OnStateChanged(GameState current, GameState last, Object* /*data*/) {
    World& world = World::Current();
    if (current == GameState::SceneDecorRoom) {
        world.UnloadSceneAsync(kFarmScene);
        StartCoroutine(LoadYourAsyncScene(kDecorRoomScene));
    } else if (current == GameState::SceneFarm) {
        // Entering the farm from a state other than the decoration room has no room to unload.
        if (last == GameState::SceneDecorRoom) world.UnloadSceneAsync(kDecorRoomScene);
        StartCoroutine(LoadYourAsyncScene(kFarmScene));
    }
}

Routine SceneController::LoadYourAsyncScene(int index) {
    EventDispatcherExtension::PostEvent<EventID::OnShowLoading>(this, MessageUILoading{.isShow = true});
    World& world = World::Current();
    auto load = world.LoadSceneAsync(index, LoadSceneMode::Additive);
    while (!load->isDone) co_await NextFrame();
    co_await WaitSeconds(1.f);
    world.SetActiveScene(world.GetSceneByBuildIndex(index));
    EventDispatcherExtension::PostEvent<EventID::OnShowLoading>(this, MessageUILoading{.isShow = false});
}

}  // namespace hm
