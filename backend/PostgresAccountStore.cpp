/*
 * Keeps accounts, balances, events and applied request ids in PostgreSQL. Each operation holds a
 * Lease, which borrows a connection from a pool guarded by mutex_, runs prepared statements on it
 * and gives it back on leaving scope. No transaction is opened explicitly: each prepared statement
 * commits by itself, so whatever must happen together is written as one statement. The constructor
 * creates the tables and the first connection; later ones are opened on demand, up to
 * kConnections, and prepared with the same statements.
 */
#include "backend/PostgresAccountStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <array>
#include <ctime>

#include <nlohmann/json.hpp>

namespace hm::backend {

namespace {

// Run at every start, so each object is created only if absent. The CHECK repeats the balance
// range of the update statements, so the table itself refuses a value outside it. The first line
// silences the notices about tables that already exist.
constexpr const char* kSchema = R"(
SET client_min_messages TO warning;
CREATE TABLE IF NOT EXISTS accounts(
    player TEXT PRIMARY KEY,
    created BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS balances(
    player TEXT NOT NULL REFERENCES accounts(player),
    code TEXT NOT NULL,
    amount BIGINT NOT NULL CHECK (amount BETWEEN 0 AND 2147483647),
    PRIMARY KEY (player, code)
);
CREATE TABLE IF NOT EXISTS events(
    id BIGSERIAL PRIMARY KEY,
    player TEXT NOT NULL REFERENCES accounts(player),
    name TEXT NOT NULL,
    time BIGINT NOT NULL,
    received BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS events_by_player ON events(player);
CREATE TABLE IF NOT EXISTS changes(
    id BIGSERIAL PRIMARY KEY,
    player TEXT NOT NULL REFERENCES accounts(player),
    request TEXT NOT NULL,
    code TEXT NOT NULL,
    delta BIGINT NOT NULL,
    balance BIGINT NOT NULL,
    UNIQUE (player, request)
);
)";

struct Query {
    const char* name;
    const char* sql;
};

// Prepared on every connection. Each is a single statement, so each is atomic on its own.
constexpr Query kLogin = {"login", R"(
WITH fresh AS (
    INSERT INTO accounts(player, created) VALUES ($1, $2::bigint) ON CONFLICT DO NOTHING RETURNING player)
INSERT INTO balances(player, code, amount)
SELECT fresh.player, codes.code, 0 FROM fresh, (VALUES ('CN'), ('RB'), ('LV')) AS codes(code))"};
constexpr Query kFind = {"find", "SELECT code, amount FROM balances WHERE player = $1"};
// The range test and the addition are one statement, so no other change can come between them.
// With amount 10 and delta -15 the sum is -5: no row is updated and none is returned, which Change
// reads as a refusal.
constexpr Query kChange = {"change",
                           "UPDATE balances SET amount = amount + $3::bigint WHERE player = $1 AND code = $2 "
                           "AND amount + $3::bigint BETWEEN 0 AND 2147483647 RETURNING amount"};
// A change under a request id: the prior change of that id if there is one, else the update and
// its record. Two of one id at once both miss the prior, and the second's record breaks the
// unique key, which undoes that whole statement: the change is applied once either way.
constexpr Query kKeyedChange = {"keyed_change", R"(
WITH prior AS (SELECT code, delta, balance FROM changes WHERE player = $1 AND request = $4),
changed AS (
    UPDATE balances SET amount = amount + $3::bigint WHERE player = $1 AND code = $2
    AND amount + $3::bigint BETWEEN 0 AND 2147483647 AND NOT EXISTS (SELECT 1 FROM prior) RETURNING amount),
recorded AS (
    INSERT INTO changes(player, request, code, delta, balance)
    SELECT $1, $4, $2, $3::bigint, amount FROM changed RETURNING balance)
SELECT code, delta, balance FROM prior UNION ALL SELECT $2, $3::bigint, balance FROM recorded)"};
// Higher ids are newer, so the offset skips the newest rows and the rest are deleted: with 33 rows
// and an offset of 32, the oldest one goes.
constexpr Query kForgetChanges = {"forget_changes", R"(
DELETE FROM changes WHERE player = $1 AND id IN (
    SELECT id FROM changes WHERE player = $1 ORDER BY id DESC OFFSET $2::bigint))"};
constexpr Query kBalance = {"balance", "SELECT amount FROM balances WHERE player = $1 AND code = $2"};
// The batch travels as one JSON parameter, so all of it is stored or none.
constexpr Query kAddEvents = {"add_events", R"(
INSERT INTO events(player, name, time, received)
SELECT $1, e.value->>'name', (e.value->>'time')::bigint, $3::bigint
FROM jsonb_array_elements($2::jsonb) WITH ORDINALITY AS e(value, n) ORDER BY e.n)"};
constexpr Query kEvents = {"events", "SELECT name, time, received FROM events WHERE player = $1 ORDER BY id"};
// The "C" collation orders ids by their bytes whatever the database's locale. All also needs the
// rows of one player to be adjacent.
constexpr Query kAll = {"all",
                        R"(SELECT player, code, amount FROM balances ORDER BY player COLLATE "C", code)"};

// Prepare walks this list for each new connection, so a query left out of it fails when Run calls
// it by name. The size must be kept in step: too large a number would leave entries with null
// names.
constexpr std::array<Query, 9> kQueries = {kLogin,   kFind,      kChange, kKeyedChange, kForgetChanges,
                                           kBalance, kAddEvents, kEvents, kAll};

// Accepts null, and strips the line end that libpq puts after its messages so that the text fits
// on one line of a log.
std::string Message(const char* text) {
    std::string m = text ? text : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return "PostgreSQL: " + (m.empty() ? std::string("no reply") : m);
}

}  // namespace

// A query's result, cleared when it goes out of scope.
class PostgresAccountStore::Result {
public:
    // Takes over the PGresult and frees it exactly once, hence no copying. Run can still return a
    // Result by value, because it is constructed directly in the caller's place.
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column), size_t(PQgetlength(result_, row, column)));
    }
    // std::stoll throws on empty text, which is what libpq gives for NULL; the integer columns
    // read through this are declared NOT NULL.
    std::int64_t Int(int row, int column) const { return std::stoll(PQgetvalue(result_, row, column)); }
    // The row count as libpq reports it, in decimal text, such as "3".
    std::string Affected() const { return PQcmdTuples(result_); }

private:
    PGresult* result_;
};

// A connection taken from the pool for one operation. A connection that broke is closed rather
// than put back; the next operation opens a new one.
class PostgresAccountStore::Lease {
public:
    // If Take throws, the Lease was never constructed and its destructor does not run, so nothing
    // is given back that was not taken.
    explicit Lease(PostgresAccountStore& store) : store_(store), conn_(store.Take()) {}
    ~Lease() { store_.Give(conn_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    // All parameters travel as text, and the statements cast the numeric ones. The pointers refer
    // to the strings of the initializer list, which live until the call is over.
    Result Run(const Query& query, std::initializer_list<std::string> params) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        PGresult* r =
            PQexecPrepared(conn_, query.name, int(values.size()), values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        // Statements that return rows end in TUPLES_OK, even with no rows, and the others in
        // COMMAND_OK. An update that matched nothing is therefore not an error here; callers look
        // at the row count.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // The message is copied before PQclear frees the result that holds it. Without a
            // result the connection has the reason.
            const std::string message = Message(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
            PQclear(r);
            throw StoreError(message);
        }
        return Result(r);
    }

private:
    PostgresAccountStore& store_;
    PGconn* conn_;
};

PostgresAccountStore::PostgresAccountStore(std::string conninfo) : conninfo_(std::move(conninfo)) {
    PGconn* conn = Connect();
    PGresult* r = PQexec(conn, kSchema);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string message = Message(PQresultErrorMessage(r));
    PQclear(r);
    if (!ok) {
        // No destructor runs for an object whose constructor throws, so the connection is closed
        // by hand.
        PQfinish(conn);
        throw StoreError(message);
    }
    Prepare(conn);
    std::lock_guard lock(mutex_);
    idle_.push_back(conn);
    // Counts the connections that are idle, lent out or being opened; it is what Take holds
    // against kConnections.
    open_ = 1;
}

// Closes only the idle connections, so every operation must have ended, and its Lease with it,
// before the store is destroyed.
PostgresAccountStore::~PostgresAccountStore() {
    for (PGconn* conn : idle_) PQfinish(conn);
}

PGconn* PostgresAccountStore::Connect() {
    PGconn* conn = PQconnectdb(conninfo_.c_str());
    // libpq returns an object for a failed connection too; it holds the message and must still be
    // finished, in that order.
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = Message(PQerrorMessage(conn));
        PQfinish(conn);
        throw StoreError(message);
    }
    // Texts are exchanged as UTF-8 whatever the database's default encoding, matching the JSON
    // side of the backend.
    if (PQsetClientEncoding(conn, "UTF8") != 0) {
        const std::string message = Message(PQerrorMessage(conn));
        PQfinish(conn);
        throw StoreError(message);
    }
    return conn;
}

// Closes the connection itself before throwing, so a caller must not finish it again. No parameter
// types are passed; the server infers them from the SQL and its casts.
void PostgresAccountStore::Prepare(PGconn* conn) {
    for (const Query& q : kQueries) {
        PGresult* p = PQprepare(conn, q.name, q.sql, 0, nullptr);
        const bool prepared = PQresultStatus(p) == PGRES_COMMAND_OK;
        const std::string why = Message(PQresultErrorMessage(p));
        PQclear(p);
        if (!prepared) {
            PQfinish(conn);
            throw StoreError(why);
        }
    }
}

PGconn* PostgresAccountStore::Take() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Waits until there is a connection to reuse or room to open another. Leaving the wait
        // with nothing idle therefore means there is room.
        idleChanged_.wait(lock, [&] { return !idle_.empty() || open_ < kConnections; });
        if (idle_.empty()) break;
        PGconn* conn = idle_.back();
        idle_.pop_back();
        // An idle connection has nothing to read unless the database ended it (a restart, an
        // administrator) and its goodbye waits: such a one is replaced before a statement is
        // lost on it.
        pollfd waiting{PQsocket(conn), POLLIN, 0};
        // A poll with a zero timeout returns at once, and 0 means nothing is waiting to be read.
        // Any other outcome closes the connection and frees its slot, and the loop tries the next
        // idle one.
        if (PQstatus(conn) == CONNECTION_OK && poll(&waiting, 1, 0) == 0) return conn;
        PQfinish(conn);
        --open_;
    }
    // The slot is claimed before the lock is released, so threads connecting at the same time
    // cannot pass the limit together, and a slow connect does not hold up the others.
    ++open_;
    lock.unlock();
    try {
        PGconn* conn = Connect();
        Prepare(conn);
        return conn;
    } catch (...) {
        // Gives the claimed slot back and wakes a waiter, which could otherwise sleep on although
        // there is room again.
        lock.lock();
        --open_;
        idleChanged_.notify_one();
        throw;
    }
}

void PostgresAccountStore::Give(PGconn* conn) {
    std::lock_guard lock(mutex_);
    // A connection returns to the pool only when it is healthy and outside a transaction, so the
    // next operation starts clean.
    if (PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE) {
        idle_.push_back(conn);
    } else {
        PQfinish(conn);
        --open_;
    }
    // Either branch helps one waiter: it finds an idle connection or a free slot.
    idleChanged_.notify_one();
}

bool PostgresAccountStore::Login(const std::string& player) {
    Lease lease(*this);
    // A new account gets one balance row per currency, so 3 rows mean it was created. For a known
    // id the first insert yields nothing, no balances follow and the count is 0.
    return lease.Run(kLogin, {player, std::to_string(std::time(nullptr))}).Affected() == "3";
}

std::optional<Account> PostgresAccountStore::Find(const std::string& player) {
    Lease lease(*this);
    const Result r = lease.Run(kFind, {player});
    // The login statement writes an account and its balances together, so no balance rows means no
    // account.
    if (r.Rows() == 0) return std::nullopt;
    Account account{player, {}};
    for (int i = 0; i < r.Rows(); ++i)
        if (auto c = ParseCurrency(r.Text(i, 0))) account.balance[size_t(*c)] = r.Int(i, 1);
    return account;
}

ChangeResult PostgresAccountStore::Change(const std::string& player, Currency currency, std::int64_t delta,
                                          const std::string& requestId) {
    Lease lease(*this);
    const std::string code(CurrencyCode(currency));
    // The row lock of the update makes concurrent changes of one balance wait for each other.
    if (!requestId.empty()) {
        const Result keyed = lease.Run(kKeyedChange, {player, code, std::to_string(delta), requestId});
        if (keyed.Rows() == 1) {
            // The row is either the change just made or the earlier one under this id. If CN +50
            // was recorded and CN +70 arrives with the same id, the deltas differ and the answer
            // is Reused; an exact repeat falls through to Done with the recorded balance.
            if (keyed.Text(0, 0) != code || keyed.Int(0, 1) != delta)
                return {ChangeStatus::Reused, keyed.Int(0, 2)};
            // Runs as a statement of its own after the change has been committed. If it throws,
            // the change stands, and a resend with the same id finds its record.
            lease.Run(kForgetChanges, {player, std::to_string(kRememberedRequests)});
            return {ChangeStatus::Done, keyed.Int(0, 2)};
        }
    } else if (const Result changed = lease.Run(kChange, {player, code, std::to_string(delta)});
               changed.Rows() == 1) {
        return {ChangeStatus::Done, changed.Int(0, 0)};
    }
    // Reached when no row came back: either the account is absent or the range refused the change.
    // The balance is read after the refusal, so another change may have landed in between.
    const Result current = lease.Run(kBalance, {player, code});
    if (current.Rows() == 0) return {ChangeStatus::NoAccount, 0};
    // The sign tells which bound was hit: from 10, a delta of -15 can only have failed below zero,
    // and a positive delta only at the maximum.
    return {delta < 0 ? ChangeStatus::BelowZero : ChangeStatus::PastMax, current.Int(0, 0)};
}

void PostgresAccountStore::AddEvents(const std::string& player, const std::vector<Event>& events,
                                     std::int64_t received) {
    // An explicit array makes an empty batch "[]" rather than "null", which jsonb_array_elements
    // would reject. The text is built in full before it goes out as one parameter.
    nlohmann::json batch = nlohmann::json::array();
    for (const Event& e : events) batch.push_back({{"name", e.name}, {"time", e.time}});
    Lease lease(*this);
    lease.Run(kAddEvents, {player, batch.dump(), std::to_string(received)});
}

std::vector<StoredEvent> PostgresAccountStore::Events(const std::string& player) {
    Lease lease(*this);
    const Result r = lease.Run(kEvents, {player});
    std::vector<StoredEvent> out;
    for (int i = 0; i < r.Rows(); ++i) out.push_back({r.Text(i, 0), r.Int(i, 1), r.Int(i, 2)});
    return out;
}

std::vector<Account> PostgresAccountStore::All() {
    Lease lease(*this);
    const Result r = lease.Run(kAll, {});
    std::vector<Account> out;
    for (int i = 0; i < r.Rows(); ++i) {
        std::string player = r.Text(i, 0);
        // Rows come sorted by player, so comparing with the last account is enough to fold a
        // player's rows, one per currency, into one entry.
        if (out.empty() || out.back().player != player) out.push_back({std::move(player), {}});
        if (auto c = ParseCurrency(r.Text(i, 1))) out.back().balance[size_t(*c)] = r.Int(i, 2);
    }
    return out;
}

}  // namespace hm::backend
