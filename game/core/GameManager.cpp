#include "game/core/GameManager.h"

#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"

namespace hm {

using Observer::EventDispatcherExtension;

void GameManager::Awake() {
    instance = this;
}

void GameManager::Start() {
    // The pool still lists the objects of the last farm or room scene, destroyed with it.
    SCR_Pool::Flush();
    if (GameObject* lock = objUnlockLevel4.Get()) lock->SetActive(PlayerPrefSave::LevelCurrent() < 4);
}

void GameManager::OnEnable() {
    EventDispatcherExtension::RegisterListener<EventID::OnLevelUp, &GameManager::OnLevelUp>(this);
}

void GameManager::OnDisable() {
    EventDispatcherExtension::RemoveListener<EventID::OnLevelUp, &GameManager::OnLevelUp>(this);
}

}  // namespace hm
