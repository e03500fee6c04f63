#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

#include "backend/AccountStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hm::backend {

// Accounts in accounts.db (SQLite, WAL journal) in a data folder. One connection serves every
// thread in turn: each request is a single short statement or transaction.
class SqliteAccountStore : public AccountStore {
public:
    // Creates the folder and the tables when missing; throws StoreError naming the file.
    explicit SqliteAccountStore(const std::filesystem::path& dataDir);
    ~SqliteAccountStore() override;
    SqliteAccountStore(const SqliteAccountStore&) = delete;
    SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

    static constexpr const char* kFileName = "accounts.db";

    bool Login(const std::string& player) override;
    std::optional<Account> Find(const std::string& player) override;
    ChangeResult Change(const std::string& player, Currency currency, std::int64_t delta,
                        const std::string& requestId) override;
    void AddEvents(const std::string& player, const std::vector<Event>& events,
                   std::int64_t received) override;
    std::vector<StoredEvent> Events(const std::string& player) override;
    std::vector<Account> All() override;

private:
    class Statement;

    // Prepared once, kept for the store's life; used under the mutex only.
    sqlite3_stmt* Prepared(const char* sql);
    void Exec(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
    std::mutex mutex_;
};

}  // namespace hm::backend
