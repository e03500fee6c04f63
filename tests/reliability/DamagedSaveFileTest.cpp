// Damaged save files, one kind per row: the store opens every one of them, names the file, keeps
// the old bytes, carries every value it could read into a sound new file and never fewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "tests/engine/platform/RawDb.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

// Many readable values, a few of kinds the game does not write, and the keys sorted so that the
// foreign ones come first in the table's order.
void WriteFullSave(const std::filesystem::path& file, const char* schema) {
    WriteFile(file, "");  // an empty file is an empty database to SQLite
    RawDb raw(file);
    raw.Query(schema);
    raw.Query("BEGIN");
    raw.Query("INSERT INTO prefs VALUES('AAbig', 5000000000), ('AAblob', x'00ff10'), ('AAreal', 5000.123)");
    for (int i = 0; i < 2300; ++i)
        raw.Query("INSERT INTO prefs VALUES('key" + std::to_string(10000 + i) + "', '" +
                  std::string(40, 'v') + "')");
    raw.Query("COMMIT");
}

constexpr const char* kOwnSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID";
// Another writer's table: the same columns without the NOT NULL.
constexpr const char* kLaxSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID";

void FillTail(const std::filesystem::path& file, size_t bytesFromEnd) {
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), bytesFromEnd + 8192);
    std::fill(bytes.end() - static_cast<std::ptrdiff_t>(bytesFromEnd), bytes.end(), '\xA5');
    WriteFile(file, bytes);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;
    bool setAside;                      // the file is moved aside and a new one started
    int minSalvaged;                    // values at least carried into the new file
    std::vector<std::string> mustKeep;  // "key|typeof" rows the new file must hold
    std::vector<std::string> refused;   // keys named as left out
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<DamageCase> Cases() {
    return {
        {"TextFile", [](const auto& f) { WriteFile(f, "Gold=400\nGem=10\n"); }, true, 0, {}, {}},
        {"EmptyFile", [](const auto& f) { WriteFile(f, ""); }, false, 0, {}, {}},
        {"HeaderZeroed",
         [](const auto& f) {
             WriteFullSave(f, kOwnSchema);
             std::string bytes = ReadFile(f);
             ASSERT_GT(bytes.size(), 100u);
             std::fill(bytes.begin(), bytes.begin() + 100, '\0');
             WriteFile(f, bytes);
         },
         true,
         0,
         {},
         {}},
        {"LastPageDamaged",
         [](const auto& f) {
             WriteFullSave(f, kOwnSchema);
             FillTail(f, 4096);
         },
         true,
         2000,
         {"AAbig|integer", "AAblob|blob", "AAreal|real"},
         {}},
        {"TruncatedToHalf",
         [](const auto& f) {
             WriteFullSave(f, kOwnSchema);
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         },
         true,
         0,
         {},
         {}},
        {"ForeignTableWithANullDamaged",
         [](const auto& f) {
             WriteFullSave(f, kLaxSchema);
             RawDb(f).Query("INSERT INTO prefs VALUES('AAnull', NULL)");
             FillTail(f, 4096);
         },
         true,
         2000,
         {"AAbig|integer", "AAblob|blob"},
         {"AAnull"}},
    };
}

class DamagedSaveFileTest : public ::testing::TestWithParam<DamageCase> {
protected:
    std::filesystem::path File() const { return dir.path / "save.db"; }
    std::vector<std::filesystem::path> Aside() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("save.db.unreadable-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                files.push_back(entry.path());
        }
        return files;
    }

    TempDir dir;
    LogCapture log;
};

TEST_P(DamagedSaveFileTest, OpensNamesTheFileAndCarriesEveryReadableValue) {
    const DamageCase& c = GetParam();
    c.spoil(File());
    const std::string spoiled = ReadFile(File());
    log.lines.clear();
    {
        auto store = KeyValueStore::Open(dir.path);
        ASSERT_TRUE(store->persistent()) << log.All();
        store->SetInt("CountPlayGame", 1);
    }
    const auto aside = Aside();
    RawDb raw(File());
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
    const int rows = std::stoi(raw.One("SELECT count(*) FROM prefs"));
    if (!c.setAside) {
        EXPECT_TRUE(aside.empty());
        return;
    }
    ASSERT_EQ(aside.size(), 1u) << log.All();
    EXPECT_TRUE(ReadFile(aside[0]) == spoiled) << "the bytes set aside differ from the damaged file";
    EXPECT_EQ(log.Count(File().string(), "not a readable database", aside[0].filename().string()), 1)
        << log.All();

    // The count the message gives is what the new file holds, the left-out values apart.
    int salvaged = 0;
    std::smatch m;
    const std::string all = log.All();
    if (std::regex_search(all, m, std::regex("with the ([0-9]+) values that could be read")))
        salvaged = std::stoi(m[1]);
    EXPECT_GE(salvaged, c.minSalvaged) << all;
    EXPECT_EQ(rows, salvaged - int(c.refused.size()) + 1) << all;  // + CountPlayGame
    for (const std::string& row : c.mustKeep) {
        const std::string key = row.substr(0, row.find('|'));
        EXPECT_EQ(raw.One("SELECT key, typeof(value) FROM prefs WHERE key = '" + key + "'"), row);
    }
    if (!c.mustKeep.empty()) {
        EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'AAbig'"), "5000000000");
        EXPECT_EQ(raw.One("SELECT hex(value) FROM prefs WHERE key = 'AAblob'"), "00FF10");
    }
    for (const std::string& key : c.refused)
        EXPECT_EQ(log.Count("'" + key + "'", "cannot be saved"), 1) << all;
    EXPECT_EQ(log.Count("cannot save ("), 0) << all;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSaveFileTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hm::test
