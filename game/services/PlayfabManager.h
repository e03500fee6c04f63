#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/services/PlayfabInitializer.h"
#include "game/services/PlayfabLevelData.h"

namespace hm {

// The backend mirror of coins ("CN", the saved Gold), rubies ("RB", the saved Gem) and the level
// ("LV", the saved LevelCurrent), and the title data's experience table.
//
// No change is lost to the backend: every change is added to a pending delta per currency, saved
// at once, and sent when the client is logged in and no other request is out; only once every
// pending change has been sent are the balances read back, and a read-back writes the backend's
// balance plus whatever was changed meanwhile. So a change made while logged out (or while a coin
// request was in flight) waits, across restarts too, instead of being overwritten. Requests go
// one at a time; one that found the backend unavailable is tried again after a growing wait, one
// the backend refused (a subtraction below zero) is dropped with a message. A login that created
// the account gives it the device's balances. Lives in the boot scene for the whole run.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class PlayfabManager : public PlayfabInitializer {
public:
    static inline Ref<PlayfabManager> Instance;

    std::string playerId;  // the device's unique identifier, once logged in
    // The backend's balances as last read, with the changes it has confirmed since.
    int player_coins = 0;
    int player_rubies = 0;
    int player_level = 0;
    bool inUse = false;  // a coin change is in flight
    // The balances above are the backend's only once its inventory has been read.
    bool inventoryReceived = false;
    std::vector<PlayfabLevelData> levelExp;
    // Sets row i of the local level table to an experience need; false past the table's end
    // (wired to the data manager by the boot scene).
    std::function<bool(size_t row, int expNeed)> setExpNeed;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Virtual so that a test can write the requests down instead.
    virtual bool IsLoggedIn() const;
    virtual void AddCoins(int amount);
    virtual void SubstractCoins(int amount);
    virtual void AddGems(int amount);
    virtual void SubstractGems(int amount);
    virtual void AddLevel();
    // Records the difference between the saved gold and the gold last mirrored (gold that changed
    // without the backend flag, as plot payments do).
    virtual void UpdateCoins();

    // The gold and gems the device should hold by the backend: its balances as read, with this
    // device's unconfirmed changes on top (the boot sequence takes these over).
    double DeviceGold() const;
    double DeviceGems() const;

    // The change of each currency not yet confirmed by the backend.
    int64_t PendingCoins() const { return currencies_[kCoins].pending; }
    int64_t PendingGems() const { return currencies_[kGems].pending; }
    int64_t PendingLevel() const { return currencies_[kLevel].pending; }

protected:
    void Init(const GameBackend::LoginResult& result) override;
    void OnError(const BackendError& error) override;

private:
    enum Code { kCoins, kGems, kLevel };
    struct Currency {
        const char* code;
        const char* key;      // the saved pending delta
        const char* sentKey;  // the saved change in flight: "<amount> <request id>"
        int64_t pending = 0;
        bool dirty = false;  // a change was asked for since the last one was sent
        // The change sent and not yet answered (part of pending): until an answer comes it is sent
        // again as it was, under its request id, so a lost answer never applies it twice.
        int64_t sentAmount = 0;
        std::string sentId = {};
    };

    void Record(Code code, int64_t change);
    void SavePending(const Currency& c);
    void SaveSent(const Currency& c);
    void LoadSent(Currency& c);
    double MirroredGold() const;
    void SetMirroredGold(double gold);
    // Sends the next pending change, else the read-back that is due.
    void Pump();
    void SendChange(Code code);
    void SendRead();
    void GetTitleData();
    void OnTitleDataReceived(const GameBackend::TitleData& data);
    void Unavailable();

    std::array<Currency, 3> currencies_{{{"CN", "BackendPendingCN", "BackendSentCN"},
                                         {"RB", "BackendPendingRB", "BackendSentRB"},
                                         {"LV", "BackendPendingLV", "BackendSentLV"}}};
    bool busy_ = false;
    bool readCurrencies_ = false;
    bool readLevel_ = false;
    float retryAt_ = 0.f;
    float retryWait_ = 0.f;
};

}  // namespace hm
