#include "game/services/PlayfabManager.h"

namespace hm {

void PlayfabManager::Awake() {
    Instance = this;
}

}  // namespace hm
