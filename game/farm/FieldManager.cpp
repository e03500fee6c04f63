/*
 * Publishes itself as the shared Instance, then calls OnLevelUp on each listed plot that still
 * resolves.
 */
#include "game/farm/FieldManager.h"

#include "game/farm/UnlockItem.h"

namespace hm {

void FieldManager::Awake() {
    Instance = this;
}

void FieldManager::Start() {
    Check();
}

void FieldManager::Check() {
    for (const Ref<UnlockItem>& field : allFields)
        if (UnlockItem* item = field.Get()) item->OnLevelUp();
}

}  // namespace hm
