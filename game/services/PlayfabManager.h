#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

// The backend mirror of coins, rubies and level. No backend client is connected yet, so the
// player is never logged in and every operation returns at once, as it does for a login that
// failed; the balances stay 0 and the inventory is never read. The operations are virtual so a
// backend client (or a test) can take its place.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class PlayfabManager : public Component {
public:
    static inline Ref<PlayfabManager> Instance;

    std::string playerId;
    int player_coins = 0;
    int player_rubies = 0;
    int player_level = 0;
    bool inUse = false;
    // The balances above are the backend's only once its inventory has been read.
    bool inventoryReceived = false;

    void Awake() override;

    virtual bool IsLoggedIn() const { return false; }
    // Not logged in: nothing is sent.
    virtual void AddCoins(int /*amount*/) {}
    virtual void SubstractCoins(int /*amount*/) {}
    virtual void AddGems(int /*amount*/) {}
    virtual void SubstractGems(int /*amount*/) {}
    virtual void AddLevel() {}
    // Sends the difference between the saved gold and the backend's coins.
    virtual void UpdateCoins() {}
};

}  // namespace hm
