/*
 * Answers typed reads from a map in memory and mirrors changes to a SQLite table. Opening a file
 * loads its rows into the map; setters and deletes then change the map at once and note the key as
 * dirty. CommitFrame writes the dirty keys in one transaction, and Save adds a checkpoint. Without
 * a usable database db_ is null, and the same calls work for this run only. Stored values that fit
 * none of the game's types are carried as Foreign, so that loading and saving do not lose them.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/SetAside.h"

namespace hm {

// Points at the store opened last and does not own it; the caller holds the unique_ptr.
KeyValueStore* KeyValueStore::main_ = nullptr;

namespace {

// The value column has no declared type, so SQLite keeps each value in the type it was bound with:
// a float 1.0 comes back as a real, not an integer.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID";

// The index is the position of the alternative in Value, so the names must follow the order of its
// declaration.
const char* KindName(size_t index) {
    static constexpr const char* kNames[] = {"an int", "a float", "a string", "a value of another kind"};
    return kNames[index];
}

// Steps a statement that returns no rows, then resets it for its next use.
int Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    // Needed after failures too: a statement that has been stepped and not reset refuses new
    // bindings.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int RunOnce(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// SQLite's primary result code: SQLITE_CORRUPT for every kind of damage, and so on.
int Primary(int rc) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) gives 11,
    // SQLITE_CORRUPT.
    return rc & 0xff;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore);
    main_ = store.get();
    return store;
}

// Returns a store in every case; when the file cannot be used, the store works in memory. main_ is
// set before anything can fail, so Main finds that store as well.
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& directory) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore);
    main_ = store.get();

    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec || !std::filesystem::is_directory(directory, ec)) {
        Log::Error("saved state: the data directory ", directory.string(), " cannot be created (",
                   ec ? ec.message() : std::string("not a directory"),
                   "); this run's progress is kept in memory only");
        return store;
    }

    const std::filesystem::path file = directory / "save.db";
    std::string message;
    int rc = store->TryOpen(file, message);
    // Only damage leads to the file being moved. Other failures, such as a lock or a read-only
    // file, leave it in place.
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        const auto aside = SetAsideUnreadable(file);
        if (!aside) {
            Log::Error("saved state: ", file.string(), " is not a readable database (", message,
                       ") and cannot be moved aside; this run's progress is kept in memory only");
            return store;
        }
        // The journal belongs to the old file: left in place it would be replayed into the new one.
        for (const char* side : {"-wal", "-shm"}) {
            const std::filesystem::path from = file.string() + side;
            // SQLite finds a journal by the database's name plus the suffix, so the moved journal
            // takes the moved file's name and the two stay a pair.
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside->string() + side, ec);
        }
        // Rows that Load read before it met the damage are still in values_, because Close drops
        // only the connection. They are counted before the second TryOpen.
        const size_t salvaged = store->values_.size();
        rc = store->TryOpen(file, message);
        if (rc != SQLITE_OK) {
            Log::Error("saved state: ", file.string(), " is not a readable database and was moved to ",
                       aside->string(), ", but a fresh one cannot be made (", message,
                       "); this run's progress is kept in memory only");
            return store;
        }
        Log::Error("saved state: ", file.string(), " is not a readable database; moved to ", aside->string(),
                   " and started afresh",
                   salvaged ? " with the " + std::to_string(salvaged) + " values that could be read"
                            : std::string());
        // Salvaged values came through Load, which marks nothing dirty; without this they would
        // never reach the new file.
        for (const auto& [key, value] : store->values_) store->dirty_.insert(key);
        store->Save();
    } else if (rc != SQLITE_OK) {
        Log::Error("saved state: ", file.string(), " cannot be used (", message,
                   "); this run's progress is kept in memory only");
    }
    return store;
}

// Returns a primary result code. On failure it fills message and leaves db_ null and path_ empty,
// but keeps in values_ whatever Load had read.
int KeyValueStore::TryOpen(const std::filesystem::path& file, std::string& message) {
    path_ = file;  // so that what Load reports names the file; Close clears it again
    // SQLite can hand back a connection even when opening fails, hence the tests of db_ before its
    // message is read and before it is closed.
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
        // Keep what it holds for this run, and never write to it.
        rc = Load();
        message = rc == SQLITE_OK ? "the file is read-only" : sqlite3_errmsg(db_);
        // A good load is still reported as a failure, so the connection is closed and the values
        // live on in memory. Damage keeps its own code, which makes Open set the file aside.
        if (rc == SQLITE_OK) rc = SQLITE_READONLY;
    } else if (rc == SQLITE_OK) {
        // Read everything before changing anything: a file that turns out damaged is set aside
        // with the bytes it had.
        rc = RunOnce(db_, kCreateTable);
        if (rc == SQLITE_OK) rc = Load();
        sqlite3_stmt* mode = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(mode);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
                if (!text || std::strcmp(text, "wal") != 0)
                    Log::Warn("saved state: ", file.string(), " cannot use a write-ahead journal; using '",
                              text ? text : "?", "'");
                // Any journal mode will do, so a returned row counts as success.
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(mode);
        // With a write-ahead journal, commits are then not synced one by one: a power cut may lose
        // the latest ones but does not damage the file. The checkpoint in Save is what forces them
        // to disk.
        if (rc == SQLITE_OK) rc = RunOnce(db_, "PRAGMA synchronous=NORMAL");
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&begin_, "BEGIN"},
            {&commit_, "COMMIT"},
            {&rollback_, "ROLLBACK"},
            {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
            {&delete_, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAll_, "DELETE FROM prefs"},
        };
        // The table must exist by now, since preparing checks the names in the SQL. After a
        // failure the remaining statements are skipped.
        for (const auto& [statement, sql] : statements)
            if (rc == SQLITE_OK)
                rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        // The text belongs to the connection, so it is copied before Close below.
        if (rc != SQLITE_OK) message = sqlite3_errmsg(db_);
    } else {
        message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    rc = Primary(rc);
    if (rc != SQLITE_OK) {
        // Closing would otherwise checkpoint and delete the journal, whose frames belong to the
        // file that could not be read.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
    }
    return rc;
}

// Adds rows to values_ as it goes, so a failure midway keeps those already read. Nothing is marked
// dirty, since the file already holds these values.
int KeyValueStore::Load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    // The body sets rc back to SQLITE_OK after each row; the loop ends with SQLITE_DONE or with an
    // error for the caller.
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // Taking the length from SQLite keeps keys that contain zero bytes whole.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        Value value;
        Foreign foreign;
        foreign.type = sqlite3_column_type(select, 1);
        switch (foreign.type) {
            case SQLITE_INTEGER:
                foreign.integer = sqlite3_column_int64(select, 1);
                // 3000000000 is above the int32 maximum of 2147483647, so it is kept as Foreign
                // instead of being cut down.
                if (foreign.integer >= std::numeric_limits<int32_t>::min() &&
                    foreign.integer <= std::numeric_limits<int32_t>::max())
                    value = static_cast<int32_t>(foreign.integer);
                else
                    value = foreign;
                break;
            case SQLITE_FLOAT:
                // 0.5 survives the trip through float and becomes a float; the double 0.1 does
                // not, and stays Foreign with all its digits.
                foreign.real = sqlite3_column_double(select, 1);
                // The game writes floats; a real no float holds exactly came from another writer.
                if (static_cast<double>(static_cast<float>(foreign.real)) == foreign.real)
                    value = static_cast<float>(foreign.real);
                else
                    value = foreign;
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(select, 1));
                // SQLite gives a null pointer for an empty blob, and a string cannot be assigned
                // from null.
                foreign.bytes.assign(blob ? blob : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
                value = foreign;
                break;
            }
            // Only NULL is left. The table created here refuses it, but a table made elsewhere may
            // hold it.
            default:
                value = foreign;
                break;
        }
        // Reals are not reported, because GetFloat can still give their nearest float.
        if (const Foreign* kept = std::get_if<Foreign>(&value); kept && kept->type != SQLITE_FLOAT)
            Report(key, "holds a value the game cannot read; it is kept, and reads give the default");
        values_.insert_or_assign(std::move(key), std::move(value));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Statements go first, because sqlite3_close refuses a connection that still has some. Finalizing
// or closing null does nothing, so a half-opened or already closed store is fine here. values_ and
// dirty_ are left alone.
void KeyValueStore::Close() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
}

// Save comes first, since Close drops the connection it needs. main_ is cleared only if no later
// store has replaced this one.
KeyValueStore::~KeyValueStore() {
    Save();
    Close();
    if (main_ == this) main_ = nullptr;
}

KeyValueStore* KeyValueStore::Main() {
    return main_;
}

std::string KeyValueStore::Where() const {
    return db_ ? path_.string() : std::string("saved state (in memory)");
}

// Warns once per key, so a read repeated each frame does not flood the log. Set, when it changes
// the value, and DeleteAll make the key reportable again.
void KeyValueStore::Report(std::string_view key, const std::string& what) {
    if (reportedKeys_.find(key) != reportedKeys_.end()) return;
    reportedKeys_.emplace(key);
    Log::Warn(Where(), ": key '", key, "' ", what);
}

// Gives null both for a missing key, silently, and for a value of another type, with a report. The
// pointer leads into values_ and lasts only until that entry is changed or erased.
template <class T>
const T* KeyValueStore::Find(std::string_view key, const char* kind) {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second)) return value;
    Report(key,
           std::string("holds ") + KindName(it->second.index()) + ", not " + kind + "; the default is used");
    return nullptr;
}

// Types are not converted: a key holding the float 2.0 is reported and gives the default.
int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* value = Find<int32_t>(key, "an int");
    return value ? *value : defaultValue;
}

// A stored real 0.1 gives the float nearest to it. 1e300 is beyond any float, so it goes on to
// Find, which reports it, and the default is returned.
float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    // A real of another writer reads as the nearest float, when there is one.
    if (const auto it = values_.find(key); it != values_.end())
        if (const Foreign* f = std::get_if<Foreign>(&it->second);
            f && f->type == SQLITE_FLOAT && std::abs(f->real) <= std::numeric_limits<float>::max())
            return static_cast<float>(f->real);
    const float* value = Find<float>(key, "a float");
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key, "a string");
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite stores a bound NaN as NULL, which the table's NOT NULL would refuse at the next
    // commit.
    if (std::isnan(value)) {
        Log::Warn(Where(), ": key '", key, "' cannot hold NaN; its value is left as it was");
        return;
    }
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Reads ints, floats and foreign numbers alike and reports nothing. Integers beyond 2^53 may be
// rounded by the double.
std::optional<double> KeyValueStore::GetNumber(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const Foreign* f = std::get_if<Foreign>(&it->second)) {
        if (f->type == SQLITE_INTEGER) return static_cast<double>(f->integer);
        if (f->type == SQLITE_FLOAT) return f->real;
    }
    return std::nullopt;
}

bool KeyValueStore::HoldsString(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

// Moves a value to a name of its own and returns that name, or an empty string when the key is
// missing. If 'gold.unreadable' already holds something different, 'gold' goes to
// 'gold.unreadable.2'; an equal value there is reused, so repeats do not pile up copies.
std::string KeyValueStore::SetAside(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string base = std::string(key) + ".unreadable";
    std::string aside = base;
    for (int n = 2;; ++n) {
        const auto earlier = values_.find(aside);
        if (earlier == values_.end() || earlier->second == it->second) break;
        aside = base + "." + std::to_string(n);
    }
    // Taken out before DeleteKey destroys the entry. The delete and the Set both mark their keys
    // dirty, so one commit carries the whole move.
    Value value = std::move(it->second);
    DeleteKey(key);
    // The name is either free or holds an equal value, so this Set never sets another value aside
    // in turn.
    Set(aside, std::move(value));
    return aside;
}

// Changes the map at once and leaves the file to the next commit. A foreign value about to be
// replaced by one of the game's types is first moved to another key.
void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<Foreign>(it->second) &&
        !std::holds_alternative<Foreign>(value)) {
        const std::string aside = SetAside(key);
        Log::Warn(Where(), ": key '", key, "' held a value the game cannot read; it is kept as '", aside,
                  "' before the new value is written");
        // SetAside erased the entry and may have added another, so the old iterator must not be
        // used.
        it = values_.end();
    }
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        // Floats compare by their bits, so -0 replaces 0.
        const float* a = std::get_if<float>(&it->second);
        const float* b = std::get_if<float>(&value);
        const bool same = a && b ? std::memcmp(a, b, sizeof(float)) == 0 : it->second == value;
        // Writing the value a key already has marks nothing dirty, so setters can be called every
        // frame without causing a commit.
        if (same) return;
        it->second = std::move(value);
    }
    if (const auto reported = reportedKeys_.find(key); reported != reportedKeys_.end())
        reportedKeys_.erase(reported);
    // Only the key is noted. WritePending looks up the value when it runs, so ten changes in a
    // frame cost one write.
    if (db_) dirty_.insert(it->first);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // Noted before the erase, which destroys the string that it->first refers to. A dirty key
    // missing from values_ is what tells WritePending to delete the row.
    if (db_) dirty_.insert(it->first);
    values_.erase(it);
}

// One DELETE of the whole table replaces the pending changes, so dirty_ can be emptied. Keys set
// afterwards become dirty again and are written after that DELETE.
void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    reportedKeys_.clear();
    clearPending_ = db_ != nullptr;
}

// Fills parameter 2; the key is parameter 1. Text and blobs are bound without a copy, so the value
// must stay unchanged until the statement has run. A float widens to double exactly, so Load
// recognises it as a float again.
void KeyValueStore::Bind(sqlite3_stmt* statement, const Value& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) sqlite3_bind_int(statement, 2, *i);
    if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(statement, 2, *f);
    if (const std::string* s = std::get_if<std::string>(&value))
        sqlite3_bind_text(statement, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    if (const Foreign* f = std::get_if<Foreign>(&value)) {
        if (f->type == SQLITE_INTEGER) sqlite3_bind_int64(statement, 2, f->integer);
        if (f->type == SQLITE_FLOAT) sqlite3_bind_double(statement, 2, f->real);
        if (f->type == SQLITE_BLOB)
            sqlite3_bind_blob(statement, 2, f->bytes.data(), static_cast<int>(f->bytes.size()),
                              SQLITE_STATIC);
    }
}

// Writes the pending changes as one transaction. It leaves dirty_ and clearPending_ to
// CommitFrame, so a failure loses no record of what is still to be written.
bool KeyValueStore::WritePending(std::string& error) {
    if (Run(begin_) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // The clearing goes first; after the upserts it would delete the rows just written.
    bool ok = !clearPending_ || Run(deleteAll_) == SQLITE_OK;
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
        const auto it = values_.find(*key);
        sqlite3_stmt* statement = it == values_.end() ? delete_ : upsert_;
        sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (it != values_.end()) Bind(statement, it->second);
        const int rc = Run(statement);
        // A reset keeps bindings, so they are cleared here to leave no pointers into dirty_ or
        // values_ behind.
        sqlite3_clear_bindings(statement);
        ok = rc == SQLITE_OK;
        // A value the database will never take is left out, named, and the others still go; a
        // full disk or a lock fails the whole commit, to be retried.
        const int primary = Primary(rc);
        if (!ok && (primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH)) {
            Log::Error(Where(), ": key '", *key, "' cannot be saved (", sqlite3_errmsg(db_),
                       "); it is left out of the file and kept for this run");
            ok = true;
        }
    }
    if (ok) ok = Run(commit_) == SQLITE_OK;
    if (!ok) {
        // Read before the rollback, which would replace the message with its own result.
        error = sqlite3_errmsg(db_);
        // SQLite ends the transaction itself on some errors, such as a full disk; autocommit is
        // then back on and there is nothing to roll back.
        if (!sqlite3_get_autocommit(db_)) Run(rollback_);
    }
    return ok;
}

// Costs nothing when no change is pending. The first of a run of failures is logged and the others
// are silent until a commit succeeds.
void KeyValueStore::CommitFrame() {
    if (!db_ || (dirty_.empty() && !clearPending_)) return;
    std::string error;
    if (!WritePending(error)) {
        if (!commitFailing_)
            Log::Error(Where(), ": cannot save (", error, "); the changes are kept and saving is retried");
        commitFailing_ = true;
        return;
    }
    // Cleared only after the commit has succeeded; until then each call tries the whole set again.
    dirty_.clear();
    clearPending_ = false;
    if (commitFailing_) Log::Info(Where(), ": saving works again");
    commitFailing_ = false;
}

// Commits first, because a checkpoint copies only committed changes. In other journal modes the
// checkpoint does nothing and reports success.
void KeyValueStore::Save() {
    CommitFrame();
    if (!db_) return;
    // In WAL mode with synchronous=NORMAL a checkpoint syncs the journal, copies it into the
    // database and syncs that: everything committed so far is then on disk.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Only a warning, because committed changes remain in the journal and a later checkpoint can
    // still copy them.
    if (rc != SQLITE_OK) Log::Warn(Where(), ": cannot sync to disk (", sqlite3_errmsg(db_), ")");
}

}  // namespace hm
