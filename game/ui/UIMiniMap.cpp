/*
 * Sends the MiniMapOpened event to Tenjin whenever Open is called.
 */
#include "game/ui/UIMiniMap.h"

#include "game/services/TenjinController.h"

namespace hm {

void UIMiniMap::Open() {
    TenjinController::CustomEvent("MiniMapOpened");
}

}  // namespace hm
