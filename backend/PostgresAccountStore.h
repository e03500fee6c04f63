#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "backend/AccountStore.h"

struct pg_conn;

namespace hm::backend {

// Accounts in a PostgreSQL database, reached with libpq through a small pool of connections so that
// requests on many threads run side by side; each operation is one statement.
class PostgresAccountStore : public AccountStore {
public:
    static constexpr size_t kConnections = 32;

    // Connects with a libpq connection string and creates the tables when missing; throws
    // StoreError with the server's message (never the connection string, which may hold a password).
    explicit PostgresAccountStore(std::string conninfo);
    ~PostgresAccountStore() override;
    PostgresAccountStore(const PostgresAccountStore&) = delete;
    PostgresAccountStore& operator=(const PostgresAccountStore&) = delete;

    bool Login(const std::string& player) override;
    std::optional<Account> Find(const std::string& player) override;
    ChangeResult Change(const std::string& player, Currency currency, std::int64_t delta,
                        const std::string& requestId) override;
    void AddEvents(const std::string& player, const std::vector<Event>& events,
                   std::int64_t received) override;
    std::vector<StoredEvent> Events(const std::string& player) override;
    std::vector<Account> All() override;

private:
    class Lease;
    class Result;

    pg_conn* Connect();
    // Prepares every query on a new connection; on failure closes it and throws.
    static void Prepare(pg_conn* conn);
    pg_conn* Take();
    void Give(pg_conn* conn);

    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable idleChanged_;
    std::vector<pg_conn*> idle_;
    size_t open_ = 0;
};

}  // namespace hm::backend
