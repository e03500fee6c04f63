#include "game/core/Main.h"

#include "game/services/PlayfabManager.h"
#include "game/services/SingularManager.h"

namespace hm {

void Main::Awake() {
    SingularManager::SetSingularLinkHandler(this);
}

void Main::Start() {
    StartCoroutine(SendUserId());
}

Routine Main::SendUserId() {
    co_await WaitSeconds(1.5f);
    // May still be empty: the login has not finished, or there is no backend.
    const PlayfabManager* backend = PlayfabManager::Instance.Get();
    SingularManager::SetCustomUserId(backend ? backend->playerId : std::string());
}

}  // namespace hm
