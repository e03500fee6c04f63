#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/GameBackend.h"

namespace hm {

// Logs in to the game backend when it starts, as the device's unique identifier, and reports
// failed requests. Without a backend the login fails at once and the game runs on.
class PlayfabInitializer : public Component {
public:
    Ref<GameBackend> backend;

    void Start() override;

protected:
    void Login();
    // After a successful login.
    virtual void Init(const GameBackend::LoginResult& /*result*/) {}
    virtual void OnError(const BackendError& error);
};

}  // namespace hm
