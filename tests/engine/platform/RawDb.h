#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hm::test {

// A second, plain connection to a store's file, to see what is really on disk.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Every row as text, columns joined by '|'; a failed query gives one row "error: <message>".
    std::vector<std::string> Query(const std::string& sql) {
        std::vector<std::string> rows;
        char* error = nullptr;
        auto collect = [](void* out, int columns, char** values, char**) {
            std::string row;
            for (int i = 0; i < columns; ++i)
                row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        };
        if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK) {
            rows = {"error: " + std::string(error ? error : sqlite3_errmsg(db))};
            sqlite3_free(error);
        }
        return rows;
    }
    std::string One(const std::string& sql) {
        auto rows = Query(sql);
        return rows.empty() ? std::string() : rows.front();
    }

    sqlite3* db = nullptr;
};

}  // namespace hm::test
