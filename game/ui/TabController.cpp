/*
 * Reorders a tab page among its siblings on request, ignoring a null page.
 */
#include "game/ui/TabController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace hm {

void TabController::SetTabFront(GameObject* tabObject) {
    if (tabObject) tabObject->transform()->SetSiblingIndex(tabCount);
}

}  // namespace hm
