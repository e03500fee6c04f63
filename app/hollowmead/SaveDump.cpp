/*
 * Prints the key, type and value of every row in the save's prefs table, one line per row in key
 * order, and reports false when the file can't be opened or queried.
 */
#include "app/hollowmead/SaveDump.h"

#include <sqlite3.h>

bool DumpSave(const std::filesystem::path& saveFile, std::ostream& out) {
    sqlite3* db = nullptr;
    // Read-only mode also means that a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(saveFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        out << "hollowmead: cannot read " << saveFile.string() << ": " << sqlite3_errmsg(db) << '\n';
        // SQLite can hand back a handle even when opening fails, so it is closed here too, after
        // its message has been read.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* rows = nullptr;
    const char* sql = "SELECT key, typeof(value), value FROM prefs ORDER BY key";
    if (sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) != SQLITE_OK) {
        out << "hollowmead: " << saveFile.string() << " holds no saved state: " << sqlite3_errmsg(db) << '\n';
        sqlite3_close(db);
        return false;
    }
    out << "saved state in " << saveFile.string() << ":\n";
    while (sqlite3_step(rows) == SQLITE_ROW) {
        // These texts belong to SQLite and last until the next step, so they are printed within
        // the same pass.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
        // A database NULL comes back as a null pointer, which mustn't be streamed, so it prints as
        // empty; the type in brackets still tells it from an empty string.
        out << "  " << (key ? key : "") << " (" << (kind ? kind : "") << ") = " << (value ? value : "")
            << '\n';
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return true;
}
