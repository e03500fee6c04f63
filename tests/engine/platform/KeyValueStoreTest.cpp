/*
 * Pins down what KeyValueStore promises its callers and what it leaves on disk. The tests write
 * through a store and then look from another side: a reopened store, a RawDb connection to
 * save.db, or the captured log. A write is visible to reads at once, stays pending until
 * CommitFrame puts it into the journal, and moves into the database file with Save; closing also
 * keeps pending writes. Other tests spoil the file or block its place, and check that old data is
 * set aside and that the store can fall back to memory.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "tests/engine/platform/RawDb.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Each call opens the same directory, so a test reopens its data by closing one store and
    // calling this again.
    std::unique_ptr<KeyValueStore> Open() { return KeyValueStore::Open(dir.path); }
    std::filesystem::path File() const { return dir.path / "save.db"; }

    TempDir dir;
    // Captures from the start of the test, so a check for zero lines covers everything the test
    // did so far.
    LogCapture log;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopenWithTheirKinds) {
    {
        auto store = Open();
        ASSERT_TRUE(store->persistent()) << log.All();
        store->SetInt("LevelCurrent", 7);
        store->SetInt("Min", std::numeric_limits<int32_t>::min());
        store->SetInt("Max", std::numeric_limits<int32_t>::max());
        store->SetFloat("Music", 0.3f);
        store->SetString("Gold", "400");
        store->SetString("Empty", "");
        store->SetString("Tiếng Việt", "Xin chào");
        // The lengths are given because both texts contain a zero byte; without them the key would
        // end at "nul", which is checked below not to exist.
        store->SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
        // Quotes and SQL text must pass through as plain data, in keys as well as in values.
        store->SetString("'; DROP TABLE prefs; --", "x'y\"z");
        store->CommitFrame();
    }
    {
        RawDb raw(File());
        EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = 'LevelCurrent'"), "integer");
        EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = 'Music'"), "real");
        // "400" looks like a number but must stay text; a column with numeric affinity would turn
        // it into an integer.
        EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = 'Gold'"), "text");
        EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = 'Empty'"), "text");
        EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("LevelCurrent", 1), 7);
    EXPECT_EQ(store->GetInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetInt("Max"), std::numeric_limits<int32_t>::max());
    // The default differs from the stored value, so a lost key could not pass unnoticed.
    EXPECT_EQ(store->GetFloat("Music", 1.f), 0.3f);
    EXPECT_EQ(store->GetString("Gold", "0"), "400");
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "default"), "");
    EXPECT_EQ(store->GetString("Tiếng Việt"), "Xin chào");
    EXPECT_EQ(store->GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_EQ(store->GetString("'; DROP TABLE prefs; --"), "x'y\"z");
    EXPECT_EQ(log.lines.size(), 0u) << log.All();
}

TEST_F(KeyValueStoreTest, FloatsRoundTripBitForBit) {
    // Covers fractions with no exact binary form, negative zero, 2^24, the smallest and largest
    // magnitudes and both infinities. SQLite keeps reals as doubles, which hold each of these
    // floats exactly.
    const float cases[] = {0.1f,
                           1.f / 3.f,
                           0.3f,
                           -0.f,
                           16777216.f,
                           123456.789f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    {
        auto store = Open();
        store->SetFloat("zero", 0.f);
        for (size_t i = 0; i < std::size(cases); ++i) store->SetFloat("f" + std::to_string(i), cases[i]);
        store->CommitFrame();
        // -0 differs from 0 even though they compare equal.
        store->SetFloat("zero", -0.f);
    }
    auto store = Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float back = store->GetFloat("f" + std::to_string(i), 42.f);
        // Bits are compared because == treats 0 and -0 as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(cases[i]))
            << "case " << i << ": " << cases[i];
    }
    // 0 was already committed under this key, so a store that skipped writes comparing equal would
    // have lost the -0.
    EXPECT_TRUE(std::signbit(store->GetFloat("zero", 1.f)));
}

TEST_F(KeyValueStoreTest, NanIsRefusedAndThePreviousValueKept) {
    auto store = Open();
    store->SetFloat("ExpCurrent", 2.5f);
    // SQLite stores a NaN as NULL, which could not be read back as a float. The call is refused
    // and 2.5 stays.
    store->SetFloat("ExpCurrent", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("ExpCurrent"), 2.5f);
    EXPECT_EQ(log.Count("ExpCurrent", "NaN"), 1) << log.All();
    store->CommitFrame();
    // The refused write leaves nothing behind to be retried.
    EXPECT_EQ(store->pendingCount(), 0u);
}

TEST_F(KeyValueStoreTest, WrongKindReadGivesTheDefaultAndIsLoggedOncePerKey) {
    auto store = Open();
    store->SetInt("Sound", 1);
    store->SetString("Gold", "400");
    store->SetFloat("ExpCurrent", 1.5f);

    EXPECT_EQ(store->GetFloat("Sound", 0.25f), 0.25f);
    // The same wrong read again: it gives the default once more but must not add a second log
    // line.
    EXPECT_EQ(store->GetFloat("Sound", 0.25f), 0.25f);
    EXPECT_EQ(store->GetInt("Gold", -3), -3);
    EXPECT_EQ(store->GetString("ExpCurrent", "none"), "none");
    EXPECT_EQ(log.Count("'Sound'", "an int", "not a float"), 1) << log.All();
    EXPECT_EQ(log.Count("'Gold'", "a string", "not an int"), 1) << log.All();
    EXPECT_EQ(log.Count("'ExpCurrent'", "a float", "not a string"), 1) << log.All();
    // Three keys were misread, so there are three lines, although there were four wrong reads.
    EXPECT_EQ(log.lines.size(), 3u) << log.All();
    // The stored value is untouched by the failed read.
    EXPECT_EQ(store->GetInt("Sound"), 1);

    // A new value of the other kind reads well; a later mismatch is reported again.
    store->SetFloat("Sound", 0.5f);
    EXPECT_EQ(store->GetFloat("Sound"), 0.5f);
    EXPECT_EQ(store->GetInt("Sound", 9), 9);
    EXPECT_EQ(log.Count("'Sound'"), 2) << log.All();
}

TEST_F(KeyValueStoreTest, ReadsSeeWritesAtOnceAndTheFileOnlyAtTheEndOfTheFrame) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    // Written and deleted within one frame, so "b" never reaches the file.
    store->DeleteKey("b");
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));

    RawDb raw(File());
    // The table exists but is empty: the writes so far live only in the store.
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"), "0");
    store->CommitFrame();
    EXPECT_EQ(raw.Query("SELECT key, value FROM prefs"), std::vector<std::string>{"a|1"});

    store->SetInt("a", 5);
    store->SetString("c", "x");
    // The second connection still sees the old 1 while the store already holds 5.
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'a'"), "1");
    store->CommitFrame();
    EXPECT_EQ(raw.Query("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"a|5", "c|x"}));

    store->DeleteKey("a");
    store->CommitFrame();
    EXPECT_EQ(raw.Query("SELECT key FROM prefs"), std::vector<std::string>{"c"});
}

TEST_F(KeyValueStoreTest, DeleteAllThenWritesInTheSameFrame) {
    {
        auto store = Open();
        for (int i = 0; i < 20; ++i) store->SetInt("TotalProduct" + std::to_string(i), i);
        store->CommitFrame();
        // Clears the committed keys but not what is written after it. The store is closed without
        // a commit, so closing has to apply the deletion first and the new value second; the other
        // order would lose CountPlayGame.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("TotalProduct3"));
        store->SetInt("CountPlayGame", 1);
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("TotalProduct3"));
    EXPECT_EQ(store->GetInt("CountPlayGame"), 1);
    RawDb raw(File());
    // All 20 committed rows are gone and only the new one is left.
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"), "1");
}

TEST_F(KeyValueStoreTest, SaveMovesTheJournalIntoTheDatabaseFile) {
    auto store = Open();
    const auto wal = dir.path / "save.db-wal";
    store->SetInt("TotalProduct3", 4);
    store->CommitFrame();
    // In write-ahead mode a commit is appended to the journal, so the journal is not empty here.
    EXPECT_GT(std::filesystem::file_size(wal), 0u);
    store->SetInt("TotalProduct3", 6);
    // Commits the pending 6 as well, then copies the journal into save.db and cuts it to 0 bytes.
    store->Save();
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_EQ(RawDb(File()).One("SELECT value FROM prefs WHERE key = 'TotalProduct3'"), "6");
}

TEST_F(KeyValueStoreTest, ClosingKeepsWritesNotYetCommitted) {
    // The temporary store is destroyed at the end of the statement, with its write still pending,
    // so the next line can only find the value if closing saved it.
    Open()->SetInt("IdMissionCurrent", 4);
    EXPECT_EQ(Open()->GetInt("IdMissionCurrent"), 4);
}

TEST_F(KeyValueStoreTest, CommitRefusedByTheDatabaseIsRetried) {
    auto store = Open();
    store->SetInt("Gem", 10);
    store->CommitFrame();

    RawDb other(File());
    // Takes SQLite's write lock, so commits from the store fail until this connection ends its
    // transaction.
    ASSERT_EQ(other.Query("BEGIN IMMEDIATE").size(), 0u);
    store->SetInt("Gem", 11);
    store->SetString("TimeExit", "2026-12-23T14:09:19");
    store->CommitFrame();
    // A second failure in a row, to check that the trouble is logged only once.
    store->CommitFrame();
    EXPECT_EQ(log.Count(File().string(), "cannot save"), 1) << log.All();
    // Both keys stay pending, and reads go on giving the new values meanwhile.
    EXPECT_EQ(store->pendingCount(), 2u);
    EXPECT_EQ(store->GetInt("Gem"), 11);

    // Releases the lock; the next commit then writes both keys without their being set again.
    other.Query("COMMIT");
    store->CommitFrame();
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(log.Count("saving works again"), 1) << log.All();
    EXPECT_EQ(other.Query("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Gem|11", "TimeExit|2026-12-23T14:09:19"}));
}

TEST_F(KeyValueStoreTest, ValuesOfOtherKindsInTheFileAreKeptAndReadAsDefaults) {
    // Creates the file with its table and closes it, so that rows can be inserted behind the
    // store's back.
    Open().reset();
    {
        RawDb raw(File());
        // The store writes no blobs, and 1099511627776 is 2^40, too large for a 32-bit int.
        raw.Query("INSERT INTO prefs VALUES('Blob', x'0102'), ('Big', 1099511627776), ('Ok', 3)");
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("Blob"));
        EXPECT_EQ(store->GetInt("Blob", -1), -1);
        EXPECT_EQ(store->GetString("Blob", "d"), "d");
        EXPECT_EQ(store->GetInt("Big", -1), -1);
        EXPECT_EQ(store->GetInt("Ok"), 3);
        // Blob was read twice, as an int and as a string, but is reported once.
        EXPECT_EQ(log.Count(File().string(), "'Blob'"), 1) << log.All();
        EXPECT_EQ(log.Count(File().string(), "'Big'"), 1) << log.All();
        // Saving one key must rewrite only that key; the two foreign rows are checked to be
        // unchanged in kind afterwards.
        store->SetInt("Ok", 4);
    }
    RawDb raw(File());
    EXPECT_EQ(raw.Query("SELECT key, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Big|integer", "Blob|blob", "Ok|integer"}));
}

TEST_F(KeyValueStoreTest, WritingOverAValueOfAnotherKindKeepsItAside) {
    Open().reset();
    {
        RawDb raw(File());
        // 5000.123 is stored as a double and has no exact float equal to it.
        raw.Query("INSERT INTO prefs VALUES('Blob', x'0102'), ('Big', 1099511627776), ('Real', 5000.123)");
    }
    {
        auto store = Open();
        // GetNumber gives the full double, in which 2^40 is exact, where GetInt would have to fall
        // back to its default. A blob is no number and gives nullopt.
        EXPECT_EQ(store->GetNumber("Big"), 1099511627776.0);
        EXPECT_EQ(store->GetNumber("Real"), 5000.123);
        // GetFloat accepts any real and rounds it to the nearest float.
        EXPECT_EQ(store->GetFloat("Real"), 5000.123f);
        EXPECT_EQ(store->GetNumber("Blob"), std::nullopt);
        // The old value is first moved to the key with ".unreadable" added, so overwriting does
        // not destroy it.
        store->SetInt("Blob", 1);
        store->SetString("Big", "x");
        EXPECT_EQ(log.Count("'Blob'", "Blob.unreadable"), 1) << log.All();
        EXPECT_EQ(log.Count("'Big'", "Big.unreadable"), 1) << log.All();
    }
    RawDb raw(File());
    // quote() writes values as SQL literals, which shows the blob's bytes and tells the text 'x'
    // from a number. Real was only read, so it has no copy.
    EXPECT_EQ(raw.Query("SELECT key, quote(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Big|'x'", "Big.unreadable|1099511627776", "Blob|1",
                                        "Blob.unreadable|X'0102'", "Real|5000.123"}));
}

// Bytes that are no database, and a database whose table pages were overwritten.
struct UnreadableCase {
    const char* name;
    // Damages the file at the given path. It may open and close a store there first, which adds
    // log lines of its own.
    void (*spoil)(const std::filesystem::path& file);
};

void WriteText(const std::filesystem::path& file) {
    WriteFile(file, "Gold=400\nGem=10\nthis is not a database\n");
}

void DamagePages(const std::filesystem::path& file) {
    {
        // Closing the store at the end of the block brings the data into the main file, where it
        // can then be damaged.
        auto store = KeyValueStore::Open(file.parent_path());
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    std::string bytes = ReadFile(file);
    // 400 values of 40 bytes come to more than 16000 bytes, so there is plenty beyond the first
    // 4096 to overwrite.
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes, with the file header, stay whole. The file still starts like a
    // database, and the damage shows only when the rest is read.
    std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');
    WriteFile(file, bytes);
}

// A crash left a journal of the last frame beside the file, then the file's header was overwritten.
void OverwriteHeaderBesideJournal(const std::filesystem::path& file) {
    {
        auto store = KeyValueStore::Open(file.parent_path());
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    const std::filesystem::path wal = file.string() + "-wal";
    const std::filesystem::path kept = file.string() + "-kept";
    {
        // Opened anew so that the journal holds only the change to key5.
        auto store = KeyValueStore::Open(file.parent_path());
        store->SetString("key5", "changed");
        store->CommitFrame();
        // Copied while the store is open, because closing empties or removes the journal. The copy
        // is put back below, as a crash would have left it.
        std::filesystem::copy_file(wal, kept);
    }
    std::filesystem::rename(kept, wal);
    std::string bytes = ReadFile(file);
    // SQLite's file header is the first 100 bytes.
    std::fill(bytes.begin(), bytes.begin() + 100, 'z');
    WriteFile(file, bytes);
}

// Runs on the KeyValueStoreTest fixture, once for each way of spoiling the file.
class UnreadableFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // The old files set aside, without their journals.
    std::vector<std::filesystem::path> SetAsideFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            // SQLite's companion files are left out, so the number of results is the number of
            // databases set aside.
            if (name.starts_with("save.db.unreadable-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                files.push_back(entry.path());
        }
        return files;
    }
};

TEST_P(UnreadableFileTest, IsMovedAsideAndAFreshStoreStarted) {
    GetParam().spoil(File());
    const std::string spoiled = ReadFile(File());
    // Only the HeaderBesideJournal case leaves a journal with content here.
    const std::string spoiledJournal = ReadFile(File().string() + "-wal");
    // Spoiling may have opened stores, so the log is emptied to count only what the next Open
    // reports.
    log.lines.clear();
    {
        auto store = Open();
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(log.Count(File().string(), "not a readable database", "save.db.unreadable-"), 1)
            << log.All();
        store->SetInt("CountPlayGame", 1);
    }
    const std::vector<std::filesystem::path> aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // save.db.unreadable-2026-12-23T14-09-19
    EXPECT_EQ(aside[0].filename().string().size(),
              std::string("save.db.unreadable-2026-12-23T14-09-19").size());
    EXPECT_EQ(ReadFile(aside[0]), spoiled);

    RawDb raw(File());
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
    // Nothing from the old file may show up in the new one.
    EXPECT_EQ(raw.Query("SELECT key, value FROM prefs"), std::vector<std::string>{"CountPlayGame|1"});
    // A journal of the old file goes with it, or it would be replayed into the new one.
    if (!spoiledJournal.empty()) {
        // Moved byte for byte, so the old database and its last frame stay together.
        EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), spoiledJournal);
    }
}

// Both rounds may fall within the same second and so get the same time in their names; the second
// file must still not replace the first.
TEST_P(UnreadableFileTest, SpoilingTwiceKeepsBothOldFiles) {
    GetParam().spoil(File());
    Open().reset();
    GetParam().spoil(File());
    Open().reset();
    EXPECT_EQ(SetAsideFiles().size(), 2u);
}

// The last argument names each test after its case, so a failure shows which damage caused it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFileTest,
    ::testing::Values(UnreadableCase{"TextFile", WriteText}, UnreadableCase{"DamagedPages", DamagePages},
                      UnreadableCase{"HeaderBesideJournal", OverwriteHeaderBesideJournal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, DirectoryThatCannotBeCreatedGivesAStoreInMemory) {
    // A regular file stands where the parent folder would have to be, so creating the folder
    // cannot succeed.
    WriteFile(dir.path / "file", "x");
    const std::filesystem::path blocked = dir.path / "file" / "hollowmead";
    auto store = KeyValueStore::Open(blocked);
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_EQ(log.Count(blocked.string(), "cannot be created"), 1) << log.All();
    store->SetInt("LevelCurrent", 3);
    store->CommitFrame();
    // With no file behind the store, committing and saving must do no harm: the value stays
    // readable and nothing more is logged.
    store->Save();
    EXPECT_EQ(store->GetInt("LevelCurrent"), 3);
    EXPECT_EQ(log.lines.size(), 1u) << log.All();
}

TEST_F(KeyValueStoreTest, SaveDbThatIsADirectoryIsLeftAloneAndTheStoreLivesInMemory) {
    // A directory in the file's place is not an unreadable database, so it must not be moved aside
    // or replaced.
    std::filesystem::create_directory(File());
    auto store = Open();
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.Count(File().string(), "cannot be used"), 1) << log.All();
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(KeyValueStoreTest, MainIsTheStoreOpenedLastUntilItCloses) {
    auto first = KeyValueStore::OpenInMemory();
    EXPECT_EQ(KeyValueStore::Main(), first.get());
    auto second = Open();
    EXPECT_EQ(KeyValueStore::Main(), second.get());
    second.reset();
    // Main becomes null and does not go back to the first store, although that one is still open.
    EXPECT_EQ(KeyValueStore::Main(), nullptr);
    auto third = KeyValueStore::OpenInMemory();
    // Closing a store that is not the current one must leave Main alone, so a destructor may clear
    // it only when it points to that same store.
    first.reset();
    EXPECT_EQ(KeyValueStore::Main(), third.get());
}

}  // namespace
}  // namespace hm::test
