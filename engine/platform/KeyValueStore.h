#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace hm {

// Typed values (32-bit int, 32-bit float, string) under string keys, kept in save.db:
// prefs(key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID, where typeof(value) is the kind.
//
// Every value is held in memory from the moment the store opens, so reads see earlier writes at
// once. Writes are staged and go to the database in one transaction per frame (CommitFrame, from
// KeyValueStoreSystem at the end of the frame; WAL journal, synchronous=NORMAL), so a crash loses
// at most the frame in progress and never damages the file. Save() also syncs to disk; pause, quit
// and closing the store do it.
//
// Bad input is reported and survived: a file that is not a readable database is set aside as
// save.db.unreadable-<date> and a fresh one started; when no file can be used at all the store
// lives in memory for this run. A read of a key holding another kind returns the default.
//
// A stored value of a kind the game does not write (a blob, an integer beyond 32 bits, a real a
// float cannot hold exactly, from an older or foreign writer) is kept exactly as it is and written
// back unchanged. A write over such a value first moves it to "<key>.unreadable", logged, so it is
// never lost. A value the database refuses (a NULL, in a file of another writer's making) is left
// out of the file with a line naming the key; every other value still goes.
class KeyValueStore {
public:
    // Opens or creates save.db in directory (creating the directory). Never fails: every problem
    // is logged and leads to a fresh file or, at worst, a store in memory. Becomes Main().
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& directory);
    // A store that keeps nothing across runs. Becomes Main().
    static std::unique_ptr<KeyValueStore> OpenInMemory();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store the game reads and writes: the one opened last, until it closes.
    static KeyValueStore* Main();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetInt(std::string_view key, int32_t value);
    // A NaN is refused (logged): the database cannot hold it.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // A number of any stored kind (an int, a float, or a foreign integer or real), exactly; null
    // for a key that is absent or holds text or another kind. Logs nothing.
    std::optional<double> GetNumber(std::string_view key) const;
    // True when the key holds text.
    bool HoldsString(std::string_view key) const;
    // Moves the key's value, whatever its kind, to "<key>.unreadable" (or ".2", ".3"... never over
    // an earlier, different value; onto an equal one it merges) and returns that key; the key
    // itself is then absent. Returns empty when the key is absent.
    std::string SetAside(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits the writes staged since the last commit in one transaction. When the database
    // refuses (disk full), the writes stay staged and the next commit tries again.
    void CommitFrame();
    // CommitFrame, then syncs the database to disk.
    void Save();

    // False when the store lives in memory only.
    bool persistent() const { return db_ != nullptr; }
    // save.db's path, or empty for a store in memory.
    const std::filesystem::path& path() const { return path_; }
    // Keys written or deleted since the last commit.
    size_t pendingCount() const { return dirty_.size(); }

private:
    // A stored value of a kind the game does not write, as SQLite gave it.
    struct Foreign {
        int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_BLOB or SQLITE_NULL
        int64_t integer = 0;
        double real = 0;
        std::string bytes;
        bool operator==(const Foreign&) const = default;
    };
    using Value = std::variant<int32_t, float, std::string, Foreign>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    KeyValueStore() = default;
    // Opens and loads the file; on failure returns the SQLite result code and fills message.
    int TryOpen(const std::filesystem::path& file, std::string& message);
    int Load();
    void Close();
    bool WritePending(std::string& error);
    void Bind(sqlite3_stmt* statement, const Value& value);
    void Set(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key, const char* kind);
    void Report(std::string_view key, const std::string& what);
    std::string Where() const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    // Keys changed since the last commit; a dirty key missing from values_ was deleted.
    KeySet dirty_;
    bool clearPending_ = false;
    bool commitFailing_ = false;
    // Keys whose unreadable value has been reported, so each is logged once.
    KeySet reportedKeys_;

    static KeyValueStore* main_;
};

}  // namespace hm
