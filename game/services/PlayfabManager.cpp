/*
 * Keeps a ledger of unsent changes per currency and drains it to the backend one request at a
 * time. The add and subtract methods end in Record, which saves the change and calls Pump; Update
 * calls Pump as well, so a wait ends without a new change. Pump starts SendChange or SendRead,
 * whose successful answers clear busy_, adjust the ledger and pump again, so the queue runs on by
 * itself. Start must restore the saved ledger before it logs in, because Init pumps at once.
 */
#include "game/services/PlayfabManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/time/Time.h"
#include "game/core/PlayerPrefSave.h"

namespace hm {

namespace {

constexpr const char* kMirroredGold = "BackendMirroredGold";
constexpr float kFirstRetry = 1.f;
constexpr float kLastRetry = 60.f;

int64_t ToInt32Range(int64_t v) {
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// Drops the fraction toward zero and limits the result to 32 bits: 12.9 gives 12, -12.9 gives -12,
// and 5e9 gives 2147483647. The clamp comes before the cast because converting a double outside
// the integer's range is undefined.
int64_t Whole(double v) {
    if (!std::isfinite(v)) return 0;
    return ToInt32Range(int64_t(std::clamp(std::trunc(v), -4e9, 4e9)));
}

}  // namespace

void PlayfabManager::Awake() {
    Instance = this;
}

void PlayfabManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayfabManager::Start() {
    if (KeyValueStore* store = KeyValueStore::Main())
        for (Currency& c : currencies_) {
            // A delta or an unanswered request left by the last run marks the currency dirty, so
            // the first Pump after login sends it before any read-back can overwrite the device's
            // balances.
            c.pending = store->GetInt(c.key, 0);
            LoadSent(c);
            c.dirty = c.pending != 0 || !c.sentId.empty();
        }
    // The first run's gold is what there is to mirror.
    SetMirroredGold(MirroredGold());
    PlayfabInitializer::Start();
}

bool PlayfabManager::IsLoggedIn() const {
    return backend && backend->IsClientLoggedIn();
}

// Falls back to the saved gold when the stored text is absent, malformed, not finite or followed
// by extra characters. The difference UpdateCoins works out is then zero, so no change is
// invented.
double PlayfabManager::MirroredGold() const {
    KeyValueStore* store = KeyValueStore::Main();
    const std::string text = store ? store->GetString(kMirroredGold) : std::string();
    double gold = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), gold);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(gold))
        return PlayerPrefSave::Gold();
    return gold;
}

void PlayfabManager::SetMirroredGold(double gold) {
    KeyValueStore* store = KeyValueStore::Main();
    if (!store || !std::isfinite(gold)) return;
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as exactly the same
    // double, so storing the gold adds no rounding difference.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, std::max(0.0, gold));
    if (ec == std::errc()) store->SetString(kMirroredGold, std::string_view(text, size_t(end - text)));
}

void PlayfabManager::SavePending(const Currency& c) {
    if (KeyValueStore* store = KeyValueStore::Main()) store->SetInt(c.key, int32_t(c.pending));
}

void PlayfabManager::SaveSent(const Currency& c) {
    KeyValueStore* store = KeyValueStore::Main();
    if (!store) return;
    if (c.sentId.empty())
        store->DeleteKey(c.sentKey);
    else
        store->SetString(c.sentKey, std::to_string(c.sentAmount) + " " + c.sentId);
}

// Splits the text SaveSent wrote: "-50 abc" gives amount -50 and id "abc". Both are set together
// or not at all, since a non-empty sentId tells SendChange to repeat sentAmount.
void PlayfabManager::LoadSent(Currency& c) {
    KeyValueStore* store = KeyValueStore::Main();
    const std::string text = store ? store->GetString(c.sentKey) : std::string();
    if (text.empty()) return;
    int64_t amount = 0;
    const char* end = text.data() + text.size();
    const auto [rest, ec] = std::from_chars(text.data(), end, amount);
    const std::string id = rest < end && *rest == ' ' ? std::string(rest + 1, end) : std::string();
    if (ec != std::errc() || id.empty() || amount != ToInt32Range(amount)) {
        // The pending delta still holds the change: it goes under a new id, at worst twice.
        Log::Warn("(Playfab) the saved value of ", c.sentKey, " cannot be read; the change is sent anew");
        store->DeleteKey(c.sentKey);
        return;
    }
    c.sentAmount = amount;
    c.sentId = id;
}

// The change is saved before Pump runs, so it is kept even when nothing can be sent now. For coins
// the mirrored gold moves by the same amount; otherwise UpdateCoins would find the change again
// and record it twice.
void PlayfabManager::Record(Code code, int64_t change) {
    Currency& c = currencies_[code];
    c.pending = ToInt32Range(c.pending + change);
    c.dirty = true;
    SavePending(c);
    // Kept at 0 and above, as the saved gold is.
    if (code == kCoins) SetMirroredGold(std::max(0.0, MirroredGold() + double(change)));
    Pump();
}

void PlayfabManager::AddCoins(int amount) {
    Record(kCoins, amount);
}
void PlayfabManager::SubstractCoins(int amount) {
    // Widened before the negation, because negating the lowest int would overflow.
    Record(kCoins, -int64_t(amount));
}
void PlayfabManager::AddGems(int amount) {
    Record(kGems, amount);
}
void PlayfabManager::SubstractGems(int amount) {
    Record(kGems, -int64_t(amount));
}
void PlayfabManager::AddLevel() {
    Record(kLevel, 1);
}

// With 100 coins confirmed and -30 pending this gives 70; a sum below zero gives 0.
double PlayfabManager::DeviceGold() const {
    return double(std::max<int64_t>(0, player_coins + PendingCoins()));
}

double PlayfabManager::DeviceGems() const {
    return double(std::max<int64_t>(0, player_rubies + PendingGems()));
}

// Saved gold of 120 against a mirrored 100 records +20. Recording moves the mirror to 120 as well,
// so a second call finds nothing left to record.
void PlayfabManager::UpdateCoins() {
    const int64_t d = Whole(PlayerPrefSave::Gold() - MirroredGold());
    if (d > 0) AddCoins(int(d));
    if (d < 0) SubstractCoins(int(-d));
}

void PlayfabManager::Init(const GameBackend::LoginResult& result) {
    playerId = Device::DeviceUniqueIdentifier();
    // Clearing sentId as well makes SendChange build a new request from the device's whole amount,
    // instead of repeating a change saved earlier.
    if (result.newlyCreated) {
        // A new account starts empty: it takes what this device holds, which already includes any
        // change that was waiting.
        const int64_t device[] = {Whole(PlayerPrefSave::Gold()), Whole(PlayerPrefSave::Gem()),
                                  PlayerPrefSave::LevelCurrent()};
        for (int i = 0; i < 3; ++i) {
            currencies_[i].pending = device[i];
            currencies_[i].dirty = device[i] != 0;
            currencies_[i].sentId.clear();
            SavePending(currencies_[i]);
            SaveSent(currencies_[i]);
        }
        SetMirroredGold(PlayerPrefSave::Gold());
    }
    GetTitleData();
    // Both reads are only marked as due here. Pump sends the dirty currencies first, so the
    // balances that come back already include them.
    readCurrencies_ = true;
    readLevel_ = true;
    Pump();
}

void PlayfabManager::Update() {
    Pump();
}

// Sends at most one request per call. Dirty currencies go in the order of Code, and a read waits
// until none is dirty; read earlier, the balances would lack changes still to be sent.
void PlayfabManager::Pump() {
    if (busy_ || !backend || !IsLoggedIn() || Time::unscaledTime() < retryAt_) return;
    for (int i = 0; i < 3; ++i)
        if (currencies_[i].dirty) {
            SendChange(Code(i));
            return;
        }
    if (readCurrencies_ || readLevel_) SendRead();
}

// Doubles the wait within its limits: from 0 it goes to 1 second, then 2, 4, 8, 16, 32 and 60,
// where it stays. A request that succeeds sets it back to 0.
void PlayfabManager::Unavailable() {
    retryWait_ = std::clamp(retryWait_ * 2.f, kFirstRetry, kLastRetry);
    retryAt_ = Time::unscaledTime() + retryWait_;
}

void PlayfabManager::SendChange(Code code) {
    Currency& c = currencies_[code];
    // A sentId still set means an earlier send got no final answer, so the same amount goes out
    // again under the same id. Changes recorded since then stay in pending for a later request.
    if (c.sentId.empty()) {
        const int64_t sent = c.pending;
        // The amount must fit an int: a pending -2147483648 sends 2147483647, and the remaining -1
        // goes out in the next request.
        const int64_t whole = std::min<int64_t>(sent < 0 ? -sent : sent, std::numeric_limits<int>::max());
        c.sentAmount = sent < 0 ? -whole : whole;
        c.sentId = Device::NewUniqueIdentifier();
        // Stored before the request leaves, so that a restart while it is out repeats it under the
        // same id.
        SaveSent(c);
    }
    const int64_t signedAmount = c.sentAmount;
    const int amount = int(signedAmount < 0 ? -signedAmount : signedAmount);
    const std::string requestId = c.sentId;
    // Cleared before the call, so that a Record made while the request is out can set it again.
    c.dirty = false;
    busy_ = true;
    if (code == kCoins) inUse = true;
    Ref<PlayfabManager> self(this);
    auto done = [self, code, signedAmount] {
        if (!self) return;
        Currency& c = self->currencies_[code];
        // Only the amount sent is taken off. If 50 was sent and 20 more was recorded meanwhile,
        // pending goes from 70 to 20 and the currency stays dirty for another request.
        c.pending -= signedAmount;
        c.dirty = c.dirty || c.pending != 0;
        c.sentId.clear();
        self->SavePending(c);
        self->SaveSent(c);
        int& confirmed = code == kCoins  ? self->player_coins
                         : code == kGems ? self->player_rubies
                                         : self->player_level;
        confirmed = int(std::clamp<int64_t>(confirmed + signedAmount, 0, std::numeric_limits<int>::max()));
        Log::Debug("<color=$FFFFFF>(Playfab) User Data Updated</color>");
        if (code == kLevel)
            self->readLevel_ = true;
        else
            self->readCurrencies_ = true;
        // Must be cleared before the Pump below, which returns at once while busy_ is set.
        self->busy_ = false;
        if (code == kCoins) self->inUse = false;
        self->retryWait_ = 0.f;
        self->Pump();
    };
    auto failed = [self, code, signedAmount](const BackendError& error) {
        if (!self) return;
        Currency& c = self->currencies_[code];
        self->busy_ = false;
        self->OnError(error);
        if (error.kind == BackendError::Kind::Refused) {
            // Sending it again would be refused again; the backend's balance comes back instead.
            Log::Warn("(Playfab) the backend refused a change of ", signedAmount, " ", c.code,
                      "; it is dropped");
            c.pending -= signedAmount;
            c.dirty = c.dirty || c.pending != 0;
            c.sentId.clear();
            self->SavePending(c);
            self->SaveSent(c);
            if (code == kLevel)
                self->readLevel_ = true;
            else
                self->readCurrencies_ = true;
            self->Pump();
        } else {
            // The sentId and the pending amount are left as they are, so the next attempt after
            // the wait repeats this very change.
            c.dirty = true;
            self->Unavailable();
        }
    };
    // The backend takes an unsigned size, so the sign only chooses which call is made.
    if (signedAmount < 0)
        backend->SubtractUserVirtualCurrency(c.code, amount, requestId, std::move(done), std::move(failed));
    else
        backend->AddUserVirtualCurrency(c.code, amount, requestId, std::move(done), std::move(failed));
    if (code == kLevel) Log::Debug("level added!");
}

void PlayfabManager::SendRead() {
    // The flags are taken down as the read leaves. One raised while it is out therefore survives
    // and leads to another read afterwards.
    const bool currencies = std::exchange(readCurrencies_, false);
    const bool level = std::exchange(readLevel_, false);
    busy_ = true;
    Ref<PlayfabManager> self(this);
    backend->GetUserInventory(
        [self, currencies, level](const GameBackend::VirtualCurrency& balances) {
            if (!self) return;
            self->busy_ = false;
            self->retryWait_ = 0.f;
            auto balance = [&](const char* code) {
                const auto it = balances.find(code);
                return it == balances.end() ? 0 : it->second;
            };
            // What changed while the read was out is still pending and still the player's.
            if (currencies) {
                // Gold that changed without the backend flag since it was last mirrored goes too.
                if (const int64_t unflagged = Whole(PlayerPrefSave::Gold() - self->MirroredGold());
                    unflagged != 0) {
                    // This has to come before SetGold below, which overwrites the difference. With
                    // 130 saved, 100 mirrored and a backend balance of 100, pending grows by 30
                    // and the gold is written back as 130.
                    Currency& coins = self->currencies_[kCoins];
                    coins.pending = ToInt32Range(coins.pending + unflagged);
                    coins.dirty = true;
                    self->SavePending(coins);
                }
                self->player_coins = balance("CN");
                self->player_rubies = balance("RB");
                const double gold = std::max<int64_t>(0, self->player_coins + self->PendingCoins());
                PlayerPrefSave::SetGold(gold);
                // Mirroring the very value just saved brings the difference back to zero.
                self->SetMirroredGold(gold);
                PlayerPrefSave::SetGem(
                    double(std::max<int64_t>(0, self->player_rubies + self->PendingGems())));
                self->inventoryReceived = true;
                Log::Debug("<color=$FFFFFF>(Playfab) Succesfully Retrieved Virtual Currencies!</color>");
            }
            if (level) {
                self->player_level = balance("LV");
                PlayerPrefSave::SetLevelCurrent(int(ToInt32Range(self->player_level + self->PendingLevel())));
                Log::Debug("<color=$FFFFFF>(Playfab) Succesfully Retrieved Level!</color>");
            }
            self->Pump();
        },
        [self, currencies, level](const BackendError& error) {
            if (!self) return;
            self->busy_ = false;
            self->OnError(error);
            // Raises again the flags this read had taken, so that it is still due.
            self->readCurrencies_ = self->readCurrencies_ || currencies;
            self->readLevel_ = self->readLevel_ || level;
            if (error.kind == BackendError::Kind::Unavailable) self->Unavailable();
        });
}

// Runs outside busy_, so it neither waits for the currency requests nor holds them up. A failure
// is reported and not retried here.
void PlayfabManager::GetTitleData() {
    Ref<PlayfabManager> self(this);
    backend->GetTitleData(
        [self](const GameBackend::TitleData& data) {
            if (self) self->OnTitleDataReceived(data);
        },
        [self](const BackendError& error) {
            if (self) self->OnError(error);
        });
}

// A row's position in the array, not its Level, picks the local table entry it sets. The copying
// ends when setExpNeed returns false, and is skipped when no function is wired.
void PlayfabManager::OnTitleDataReceived(const GameBackend::TitleData& data) {
    if (!data) return;
    const auto entry = data->find("ExpValues");
    if (entry == data->end()) return;
    std::string error;
    if (!PlayfabLevelData::Parse(entry->second, levelExp, error)) {
        Log::Warn("(Playfab) title data: ", error, "; the level table keeps its values");
        return;
    }
    // A shorter table overwrites only the rows it has.
    for (size_t i = 0; i < levelExp.size() && setExpNeed; ++i)
        if (!setExpNeed(i, levelExp[i].ExpNeed)) break;
    Log::Debug("<color=$FFFFFF>(Playfab) Title Data Received!</color>");
}

void PlayfabManager::OnError(const BackendError& error) {
    // The failure path of SendChange relies on this to end the coin change's inUse.
    inUse = false;
    PlayfabInitializer::OnError(error);
}

}  // namespace hm
