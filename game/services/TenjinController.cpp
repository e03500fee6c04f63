/*
 * Static calls turn game events into name strings, and SendEvent looks up the live instance and
 * its sink on each call, so callers need no reference and an event sent too early or too late is
 * dropped. CustomEvent then forwards a second name to SingularManager.
 */
#include "game/services/TenjinController.h"

#include "engine/core/Log.h"
#include "game/services/SingularManager.h"

namespace hm {

void TenjinController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TenjinController::SendEvent(const std::string& name) {
    if (TenjinController* tenjin = Instance.Get(); tenjin && tenjin->sink) tenjin->sink->Send(name);
}

void TenjinController::LevelUp(int level) {
    Log::Debug("<color=cyan>(Tenjin)</color> LevelUp : ", level);
    SendEvent("Level_Up_" + std::to_string(level));
}

void TenjinController::SpinWheel(std::string_view eventName) {
    SendEvent(std::string(eventName));
}

void TenjinController::CustomEvent(std::string_view eventName) {
    SendEvent("CustomEvent_" + std::string(eventName));
    // The second service is tried independently, so it gets the event even when this one has no
    // sink.
    if (SingularManager* singular = SingularManager::Instance.Get())
        singular->CustomEvent("CustomEvent_" + std::string(eventName) + "_farm");
}

void TenjinController::IAP_Purchase(std::string_view boughtItem) {
    Log::Debug("<color=cyan>(Tenjin)</color> IAP-Event : ", boughtItem);
    SendEvent("IAP_" + std::string(boughtItem));
}

}  // namespace hm
