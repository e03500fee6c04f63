/*
 * Builds event names from levels, spin actions and purchases and passes them through SendEvent to
 * one sink; without a sink the event is silently dropped. The current component is published in a
 * static reference between Awake and OnDestroy, which is how TenjinController reaches it. The link
 * handler and user id are static too, so they outlive a single component until Reset.
 */
#include "game/services/SingularManager.h"

#include "engine/core/Log.h"

namespace hm {

void SingularManager::Awake() {
    Instance = this;
}

void SingularManager::OnDestroy() {
    // Cleared only by the current holder, so a late destroy cannot unpublish a newer instance.
    if (Instance == this) Instance = nullptr;
}

void SingularManager::SendEvent(const std::string& name) {
    if (sink) sink->Send(name);
}

void SingularManager::LevelCompleted(int level) {
    SendEvent("level_" + std::to_string(level) + "_completed_farm");
}

void SingularManager::SpinWheel(std::string_view e) {
    SendEvent(std::string(e) + "_farm");
}

void SingularManager::CustomEvent(std::string_view eventName) {
    SendEvent("CustomEvent_" + std::string(eventName));
}

void SingularManager::IAP_Purchase(std::string_view boughtItem) {
    Log::Debug("<color=cyan>(Singular)</color> IAP-Event : ", boughtItem);
    SendEvent(std::string(boughtItem));
}

Routine SingularManager::SendAll() {
    co_await WaitSeconds(10.f);
    // Levels 0 to 20 inclusive give 21 events, about 5.25 s of pauses.
    for (int level = 0; level <= 20; ++level) {
        LevelCompleted(level);
        co_await WaitSeconds(0.25f);
    }
    SendEvent("sng_login");
    co_await WaitSeconds(0.25f);
    SpinWheel("SpinWheel_popup");
    co_await WaitSeconds(0.25f);
    SpinWheel("SpinWheel_turnFree");
    co_await WaitSeconds(0.25f);
    SpinWheel("SpinWheel_turnAds");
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
