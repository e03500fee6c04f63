/*
 * Sends one login request when the component starts and hands the answer to Init or OnError, both
 * virtual, so that a derived class does its own work by overriding them.
 */
#include "game/services/PlayfabInitializer.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace hm {

void PlayfabInitializer::Start() {
    Login();
}

void PlayfabInitializer::Login() {
    if (!backend) {
        // Offline play by choice: worth a line, not a warning.
        Log::Info("(Playfab) no backend address is set: the game plays offline");
        return;
    }
    // The callbacks hold this reference instead of a bare this, and test it before they touch the
    // component.
    Ref<PlayfabInitializer> self(this);
    backend->LoginWithCustomID(
        Device::DeviceUniqueIdentifier(),
        [self](const GameBackend::LoginResult& result) {
            if (!self) return;
            Log::Info("<color=Green>(Playfab) Succesfull Login!</color>");
            self->Init(result);
        },
        [self](const BackendError& error) {
            if (self) self->OnError(error);
        });
}

void PlayfabInitializer::OnError(const BackendError& error) {
    Log::Warn("<color=Red>(Playfab) Error : </color> ", error.message);
}

}  // namespace hm
