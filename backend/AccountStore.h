#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Currency.h"

namespace hm::backend {

struct Account {
    std::string player;
    std::array<std::int64_t, kCurrencies.size()> balance{};  // indexed by Currency

    std::int64_t operator[](Currency c) const { return balance[static_cast<size_t>(c)]; }
};

// Reused: the change's request id was already used for a different change.
enum class ChangeStatus { Done, BelowZero, PastMax, NoAccount, Reused };

struct ChangeResult {
    ChangeStatus status = ChangeStatus::NoAccount;
    std::int64_t balance = 0;  // the new balance when done, else the unchanged one
};

// How many applied request ids an account remembers. A client has one change in flight at a time,
// so a handful would do; the rest bounds the table.
inline constexpr int kRememberedRequests = 32;

struct Event {
    std::string name;
    std::int64_t time = 0;  // unix seconds, as the game's clock said
};

struct StoredEvent {
    std::string name;
    std::int64_t time = 0;
    std::int64_t received = 0;  // unix seconds, as the server's clock said
};

// The database could not be opened, read or written; the message says which and why.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where accounts, their balances and their events live. Every operation is atomic on its own and
// may be called from many threads at once; a failure of the database throws StoreError.
class AccountStore {
public:
    virtual ~AccountStore() = default;

    // Creates the account with every balance at 0 when the id is new; true when it did.
    virtual bool Login(const std::string& player) = 0;
    virtual std::optional<Account> Find(const std::string& player) = 0;
    // Adds delta (negative to take away) unless the balance would leave 0..kMaxBalance. A change
    // with a request id (empty: none) is applied once: the same id again (a client resending after a lost
    // reply) answers Done with the balance that change left, without applying it again.
    virtual ChangeResult Change(const std::string& player, Currency currency, std::int64_t delta,
                                const std::string& requestId) = 0;
    // Stores all of the events or none.
    virtual void AddEvents(const std::string& player, const std::vector<Event>& events,
                           std::int64_t received) = 0;
    // The account's events in the order they arrived.
    virtual std::vector<StoredEvent> Events(const std::string& player) = 0;
    // Every account, ordered by id.
    virtual std::vector<Account> All() = 0;
};

}  // namespace hm::backend
