#include "game/core/GameManager.h"

#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"

namespace hm {

void GameManager::Awake() {
    instance = this;
}

void GameManager::Start() {
    // The pool still lists the objects of the last farm or room scene, destroyed with it.
    SCR_Pool::Flush();
    if (GameObject* lock = objUnlockLevel4.Get()) lock->SetActive(PlayerPrefSave::LevelCurrent() < 4);
}

void GameManager::OnEnable() {
    listeners_.Add<EventID::OnLevelUp, &GameManager::OnLevelUp>(this);
}

void GameManager::OnDisable() {
    listeners_.Clear();
}

}  // namespace hm
