#include "game/services/SingularManager.h"

namespace hm {

void SingularManager::Awake() {
    Instance = this;
}

void SingularManager::SetSingularLinkHandler(Object* handler) {
    linkHandler_ = handler;
}
Object* SingularManager::singularLinkHandler() {
    return linkHandler_.Get();
}
void SingularManager::SetCustomUserId(std::string userId) {
    customUserId_ = std::move(userId);
}

void SingularManager::Reset() {
    linkHandler_ = nullptr;
    customUserId_.clear();
}

}  // namespace hm
