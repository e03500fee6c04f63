/*
 * Checks when the system that holds the store writes it out: a commit at the end of each world
 * step, and a full sync on pause and quit. A component writes through KeyValueStore::Main(), and
 * the tests read save.db over a separate RawDb connection, so they see only committed values.
 */
#include "engine/platform/KeyValueStoreSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "tests/engine/platform/RawDb.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldTest.h"

namespace hm::test {
namespace {

// Writes the way game components do: every LateUpdate, and the exit time on pause and quit.
class Writer : public Component {
public:
    void LateUpdate() override { KeyValueStore::Main()->SetInt("frames", ++frames); }
    void OnApplicationPause(bool paused) override {
        if (paused) KeyValueStore::Main()->SetString("TimeExit", "pause");
    }
    void OnApplicationQuit() override { KeyValueStore::Main()->SetString("TimeExit", "quit"); }
    int frames = 0;
};

class KeyValueStoreSystemTest : public WorldTest {
protected:
    void SetUp() override {
        world->AddSystem<KeyValueStoreSystem>(KeyValueStore::Open(dir.path));
        GameObject::Create("writer")->AddComponent<Writer>();
    }
    std::string OnDisk(const char* key) {
        return RawDb(dir.path / "save.db")
            .One(std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
    }
    // Size of SQLite's write-ahead log: commits make it grow, and a sync empties it to 0 bytes.
    // file_size throws if the file does not exist.
    uintmax_t JournalSize() const { return std::filesystem::file_size(dir.path / "save.db-wal"); }

    TempDir dir;
};

TEST_F(KeyValueStoreSystemTest, EachFrameIsCommittedAtItsEnd) {
    Step();
    EXPECT_EQ(OnDisk("frames"), "1");
    Step(2);
    EXPECT_EQ(OnDisk("frames"), "3");
}

TEST_F(KeyValueStoreSystemTest, PauseAndQuitSyncWhatComponentsWroteThen) {
    Step();
    EXPECT_GT(JournalSize(), 0u);
    // The component writes TimeExit during this same call, so the store has to sync after the
    // components were told.
    world->ApplicationPause(true);
    EXPECT_EQ(OnDisk("TimeExit"), "pause");
    EXPECT_EQ(JournalSize(), 0u);

    world->ApplicationPause(false);
    Step();
    world->ApplicationQuit();
    EXPECT_EQ(OnDisk("TimeExit"), "quit");
    // The step after resuming was the second LateUpdate.
    EXPECT_EQ(OnDisk("frames"), "2");
    EXPECT_EQ(JournalSize(), 0u);
}

}  // namespace
}  // namespace hm::test
