/*
 * Connects the sink of the current TenjinController, or does nothing when either is absent.
 */
#include "game/services/Tenjin_Manager.h"

#include "game/services/TenjinController.h"

namespace hm {

void Tenjin_Manager::TenjinConnect() {
    if (TenjinController* tenjin = TenjinController::Instance.Get(); tenjin && tenjin->sink)
        tenjin->sink->Connect();
}

}  // namespace hm
