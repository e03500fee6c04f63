/*
 * Keeps the current and the previous screen and tells subscribers about each change. The three
 * public screen methods go through ChangeState, which updates both states before it calls Invoke,
 * so a handler that asks CurrentState sees the new screen. Awake resets the states but leaves the
 * subscriptions in place.
 */
#include "game/core/GameStateManager.h"

#include <algorithm>

namespace hm {

void GameStateManager::StateChangedEvent::Add(const StateDelegate& handler) {
    std::shared_ptr<const List> old = handlers_.load();
    std::shared_ptr<const List> next;
    // A failed exchange reloads old, so the copy is made again from the newest list and a
    // concurrent change is not lost.
    do {
        auto list = std::make_shared<List>(old ? *old : List{});
        list->push_back(handler);
        next = std::move(list);
    } while (!handlers_.compare_exchange_weak(old, next));
}

void GameStateManager::StateChangedEvent::Remove(const StateDelegate& handler) {
    std::shared_ptr<const List> old = handlers_.load();
    std::shared_ptr<const List> next;
    do {
        if (!old) return;
        auto last = std::find(old->rbegin(), old->rend(), handler);
        if (last == old->rend()) return;
        auto list = std::make_shared<List>(*old);
        // Turns the reverse iterator into a forward index. In [A, B, A], removing A finds the last
        // element, whose distance to rend is 3, so index 2 is erased.
        list->erase(list->begin() + (std::distance(last, old->rend()) - 1));
        // An empty list is stored as null, the same state as before the first Add.
        next = list->empty() ? nullptr : std::shared_ptr<const List>(std::move(list));
    } while (!handlers_.compare_exchange_weak(old, next));
}

void GameStateManager::StateChangedEvent::Clear() {
    handlers_.store(nullptr);
}

int GameStateManager::StateChangedEvent::Count() const {
    std::shared_ptr<const List> list = handlers_.load();
    return list ? int(list->size()) : 0;
}

void GameStateManager::StateChangedEvent::Invoke(GameState current, GameState last, Object* data) const {
    // The list read here stays whole for this notification whatever the handlers change.
    std::shared_ptr<const List> list = handlers_.load();
    if (!list) return;
    for (const StateDelegate& handler : *list)
        if (handler.IsAlive()) handler(current, last, data);
}

void GameStateManager::Awake() {
    Instance = this;
    ResetState();
}

void GameStateManager::ResetState() {
    lastState = GameState::None;
    currentState = GameState::None;
}

void GameStateManager::ChangeState(GameState next, Object* data) {
    // Must come before the next line, which overwrites the state being left.
    lastState = currentState;
    currentState = next;
    OnStateChanged.Invoke(currentState, lastState, data);
}

void GameStateManager::LoadMain(Object* data) {
    ChangeState(GameState::LoadMain, data);
}
void GameStateManager::SceneFarm(Object* data) {
    ChangeState(GameState::SceneFarm, data);
}
void GameStateManager::SceneDecoRoom(Object* data) {
    ChangeState(GameState::SceneDecorRoom, data);
}

}  // namespace hm
