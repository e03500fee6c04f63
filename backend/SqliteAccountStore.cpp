/*
 * Keeps accounts, balances, events and remembered balance changes in one SQLite file. Each public
 * operation takes the mutex first, because the connection and the cached statements are shared by
 * all threads. Writes open a Transaction before their Statements, so on an early return or a throw
 * the statements are reset first and the rollback runs last. SQLite errors surface as StoreError
 * through Fail or Exec, apart from a failed rollback, which is swallowed.
 */
#include "backend/SqliteAccountStore.h"

#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <system_error>

namespace hm::backend {

namespace {

// The CHECK on amount is the same range that Change tests in its UPDATE. The tables events and
// changes keep their implicit rowid, unlike the other two, because Events and the pruning in
// Change sort by it to get insertion order.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts(
    player TEXT PRIMARY KEY,
    created INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS balances(
    player TEXT NOT NULL REFERENCES accounts(player),
    code TEXT NOT NULL,
    amount INTEGER NOT NULL CHECK (amount BETWEEN 0 AND 2147483647),
    PRIMARY KEY (player, code)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS events(
    player TEXT NOT NULL REFERENCES accounts(player),
    name TEXT NOT NULL,
    time INTEGER NOT NULL,
    received INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS events_by_player ON events(player);
CREATE TABLE IF NOT EXISTS changes(
    player TEXT NOT NULL REFERENCES accounts(player),
    request TEXT NOT NULL,
    code TEXT NOT NULL,
    delta INTEGER NOT NULL,
    balance INTEGER NOT NULL,
    UNIQUE (player, request)
);
)";

}  // namespace

// A statement from the store's cache with its parameters bound; reset for the next use when it
// goes out of scope.
class SqliteAccountStore::Statement {
public:
    // The same SQL text yields the same cached sqlite3_stmt, so two live Statements with equal
    // text would disturb each other's rows and bindings.
    Statement(SqliteAccountStore& store, const char* sql) : store_(store), stmt_(store.Prepared(sql)) {}
    ~Statement() { Reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not
        // outlive the call.
        Check(sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) store_.Fail("running a query");
        return false;
    }
    // Makes the statement ready to run again with new parameters.
    void Reset() {
        // The code sqlite3_reset returns repeats the failure of the last step, which Step has
        // already reported. Resetting alone would keep the old parameter values, so they are
        // cleared separately.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form.
        // SQLite's pointer lasts only until the next step or reset, hence the copy; a NULL column
        // becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    void Check(int rc) const {
        if (rc != SQLITE_OK) store_.Fail("binding a query parameter");
    }

    SqliteAccountStore& store_;
    sqlite3_stmt* stmt_;
};

SqliteAccountStore::SqliteAccountStore(const std::filesystem::path& dataDir) : file_(dataDir / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw StoreError(dataDir.string() + ": cannot create the data folder: " + ec.message());
    if (sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message and must be closed.
        // The message is copied first, because its memory belongs to the connection.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(file_.string() + ": cannot open: " + message);
    }
    try {
        // Waits up to 5000 ms for a lock held by another connection before a statement fails as
        // busy. It is set first so that the journal switch and the schema benefit too.
        sqlite3_busy_timeout(db_, 5000);
        Statement journal(*this, "PRAGMA journal_mode=WAL");
        if (!journal.Step() || journal.Text(0) != "wal") Fail("switching to the WAL journal");
        // In WAL mode a crash of the server loses nothing committed; only a crash of the whole
        // machine may lose the last moments.
        Exec("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        Exec(kSchema);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the cleanup is repeated here.
        // The journal statement has already left scope, so its destructor does not touch a
        // finalized handle.
        for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteAccountStore::~SqliteAccountStore() {
    // Statements go before the connection: sqlite3_close refuses to close while prepared ones
    // remain.
    for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteAccountStore::Prepared(const char* sql) {
    // The reference points into the map, so a successful prepare fills the cache entry directly; a
    // failed one removes the empty entry before throwing.
    sqlite3_stmt*& stmt = prepared_[sql];
    if (!stmt && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        prepared_.erase(sql);
        Fail("preparing a query");
    }
    return stmt;
}

void SqliteAccountStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError(file_.string() + ": " + text);
    }
}

void SqliteAccountStore::Fail(const std::string& what) const {
    throw StoreError(file_.string() + ": " + what + ": " + sqlite3_errmsg(db_));
}

namespace {

// Rolls back on the way out unless committed, so a failed statement leaves nothing half done.
class Transaction {
public:
    explicit Transaction(std::function<void(const char*)> exec) : exec_(std::move(exec)) {
        // IMMEDIATE takes the write lock at the start, so what Change reads about a request still
        // holds when it writes. If this throws, the destructor does not run and no ROLLBACK is
        // sent.
        exec_("BEGIN IMMEDIATE");
    }
    ~Transaction() {
        if (!done_) {
            try {
                // The destructor may run while another exception is in flight, and a second one
                // escaping would end the process.
                exec_("ROLLBACK");
            } catch (const StoreError&) {
            }
        }
    }
    void Commit() {
        exec_("COMMIT");
        // Set after COMMIT succeeds, so a failed commit is still rolled back.
        done_ = true;
    }

private:
    std::function<void(const char*)> exec_;
    bool done_ = false;
};

}  // namespace

bool SqliteAccountStore::Login(const std::string& player) {
    std::lock_guard lock(mutex_);
    Transaction transaction([this](const char* sql) { Exec(sql); });
    Statement insert(*this, "INSERT INTO accounts(player, created) VALUES(?1, ?2) ON CONFLICT DO NOTHING");
    insert.Bind(1, player).Bind(2, std::int64_t(std::time(nullptr))).Step();
    // For an existing player the insert does nothing and the change count is 0, so Login returns
    // false and leaves the balances alone.
    const bool created = sqlite3_changes(db_) == 1;
    if (created) {
        // Every currency needs a row from the start: Change only updates existing rows, and a
        // player without rows looks like no account to Find and Change.
        for (Currency c : kCurrencies) {
            Statement balance(*this, "INSERT INTO balances(player, code, amount) VALUES(?1, ?2, 0)");
            balance.Bind(1, player).Bind(2, std::string(CurrencyCode(c))).Step();
        }
    }
    transaction.Commit();
    return created;
}

std::optional<Account> SqliteAccountStore::Find(const std::string& player) {
    std::lock_guard lock(mutex_);
    Statement select(*this, "SELECT code, amount FROM balances WHERE player = ?1");
    select.Bind(1, player);
    std::optional<Account> account;
    while (select.Step()) {
        // The first row proves that the account exists; with no rows the result stays empty.
        if (!account) account = Account{player, {}};
        if (auto c = ParseCurrency(select.Text(0))) account->balance[size_t(*c)] = select.Int(1);
    }
    return account;
}

ChangeResult SqliteAccountStore::Change(const std::string& player, Currency currency, std::int64_t delta,
                                        const std::string& requestId) {
    std::lock_guard lock(mutex_);
    const std::string code(CurrencyCode(currency));
    Transaction transaction([this](const char* sql) { Exec(sql); });
    if (!requestId.empty()) {
        Statement prior(*this, "SELECT code, delta, balance FROM changes WHERE player = ?1 AND request = ?2");
        prior.Bind(1, player).Bind(2, requestId);
        if (prior.Step()) {
            // Say request r1 added 50 to 100 and stored 150. Sent again, it returns Done with 150
            // and changes nothing, even if the balance has moved since; r1 with a delta of 60
            // returns Reused.
            if (prior.Text(0) != code || prior.Int(1) != delta) return {ChangeStatus::Reused, prior.Int(2)};
            return {ChangeStatus::Done, prior.Int(2)};
        }
    }
    // One statement checks and changes, so no other request can slip in between.
    Statement update(*this,
                     "UPDATE balances SET amount = amount + ?3 WHERE player = ?1 AND code = ?2 "
                     "AND amount + ?3 BETWEEN 0 AND 2147483647 RETURNING amount");
    // With a balance of 30, a delta of -30 matches and leaves 0, while -50 would give -20, so no
    // row is updated or returned.
    update.Bind(1, player).Bind(2, code).Bind(3, delta);
    if (update.Step()) {
        ChangeResult result{ChangeStatus::Done, update.Int(0)};
        // Runs the statement to its end; SQLite refuses COMMIT while a writing statement is still
        // in progress.
        while (update.Step()) {
        }
        if (!requestId.empty()) {
            Statement record(
                *this,
                "INSERT INTO changes(player, request, code, delta, balance) VALUES(?1, ?2, ?3, ?4, ?5)");
            record.Bind(1, player)
                .Bind(2, requestId)
                .Bind(3, code)
                .Bind(4, delta)
                .Bind(5, result.balance)
                .Step();
            // Keeps the player's newest kRememberedRequests rows: OFFSET skips them and LIMIT -1
            // sets no upper bound on the rest. With five rows and an offset of 3, the two oldest
            // go. A request id dropped here counts as new if it comes again.
            Statement forget(*this,
                             "DELETE FROM changes WHERE player = ?1 AND rowid IN (SELECT rowid FROM changes "
                             "WHERE player = ?1 ORDER BY rowid DESC LIMIT -1 OFFSET ?2)");
            forget.Bind(1, player).Bind(2, std::int64_t(kRememberedRequests)).Step();
        }
        transaction.Commit();
        return result;
    }
    Statement select(*this, "SELECT amount FROM balances WHERE player = ?1 AND code = ?2");
    select.Bind(1, player).Bind(2, code);
    if (!select.Step()) return {ChangeStatus::NoAccount, 0};
    // The stored amount is within range, so a negative delta can only have failed at the lower
    // bound and a positive one at the upper.
    return {delta < 0 ? ChangeStatus::BelowZero : ChangeStatus::PastMax, select.Int(0)};
}

void SqliteAccountStore::AddEvents(const std::string& player, const std::vector<Event>& events,
                                   std::int64_t received) {
    std::lock_guard lock(mutex_);
    // The batch is stored whole or not at all. An event for a player without an account breaks the
    // foreign key, which makes Step throw and undoes the inserts before it.
    Transaction transaction([this](const char* sql) { Exec(sql); });
    Statement insert(*this, "INSERT INTO events(player, name, time, received) VALUES(?1, ?2, ?3, ?4)");
    for (const Event& e : events) {
        insert.Bind(1, player).Bind(2, e.name).Bind(3, e.time).Bind(4, received).Step();
        // SQLite rejects new bindings on a statement that has been stepped and not reset.
        insert.Reset();
    }
    transaction.Commit();
}

std::vector<StoredEvent> SqliteAccountStore::Events(const std::string& player) {
    std::lock_guard lock(mutex_);
    Statement select(*this, "SELECT name, time, received FROM events WHERE player = ?1 ORDER BY rowid");
    select.Bind(1, player);
    std::vector<StoredEvent> out;
    while (select.Step()) out.push_back({select.Text(0), select.Int(1), select.Int(2)});
    return out;
}

std::vector<Account> SqliteAccountStore::All() {
    std::lock_guard lock(mutex_);
    Statement select(*this, "SELECT player, code, amount FROM balances ORDER BY player, code");
    std::vector<Account> out;
    while (select.Step()) {
        std::string player = select.Text(0);
        // Sorting by player puts one player's rows next to each other, so comparing with the last
        // account is enough to start a new one.
        if (out.empty() || out.back().player != player) out.push_back({std::move(player), {}});
        if (auto c = ParseCurrency(select.Text(1))) out.back().balance[size_t(*c)] = select.Int(2);
    }
    return out;
}

}  // namespace hm::backend
