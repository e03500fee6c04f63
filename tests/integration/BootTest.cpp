/*
 * Installs the game into a World over a temporary data folder and steps it at a fixed frame time,
 * checking the way from the boot scene to the farm and the decoration room, the loading screen,
 * and what a run leaves in the store. Start quits any earlier run and opens a new one on the same
 * folder, so a second call in a test is a restart. A Witness added after the first frame records
 * state changes and loading messages; a subscriber that needs the first frame's changes must be
 * hooked in before Start. The last test needs no saved data and works without the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "engine/time/Time.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/data/GameDataLoader.h"
#include "game/prefabs/CoreScenes.h"
#include "game/services/PlayfabManager.h"
#include "game/services/SingularManager.h"

using namespace hm;
using hm::Observer::EventDispatcher;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Records what the boot sequence shows a subscriber: state changes and loading-screen messages,
// each with the game time it came at.
class Witness : public Component {
public:
    // Current state, previous state, game time.
    std::vector<std::tuple<GameState, GameState, float>> states;
    // True for show and false for hide, then the game time.
    std::vector<std::pair<bool, float>> loading;

    void OnEnable() override {
        GameStateManager::OnStateChanged.Add(Handler());
        EventDispatcher::Instance()->RegisterListener<EventID::OnShowLoading, &Witness::OnShowLoading>(this);
    }
    // OnStateChanged is static and outlives the world, so it must not be left holding a handler to
    // a destroyed component.
    void OnDisable() override { GameStateManager::OnStateChanged.Remove(Handler()); }
    void OnState(GameState current, GameState last, Object*) {
        states.emplace_back(current, last, Time::time());
    }
    void OnShowLoading(const MessageUILoading& m) { loading.emplace_back(m.isShow, Time::time()); }

private:
    // Builds a new delegate on each call; Remove finds the one that Add stored because both bind
    // the same method to the same object.
    GameStateManager::StateDelegate Handler() {
        return GameStateManager::StateDelegate::Bind<&Witness::OnState>(this);
    }
};

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number and process id keep test processes running side by side out of each
        // other's saves.
        dataDir =
            std::filesystem::temp_directory_path() /
            ("hollowmead-boot-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
        SingularManager::Reset();
    }
    void TearDown() override {
        // The world goes before its folder is removed. The clock offset is process-wide, so one
        // left by Start(86400) would shift the next test's time.
        world.reset();
        WallClock::SetOffsetSeconds(0);
        std::filesystem::remove_all(dataDir);
    }

    // A new run of the game over the same data folder; the previous one quits first.
    void Start(int64_t clockOffset = 0) {
        // The old run has to finish with the data folder before the new one opens it.
        Quit();
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = dataDir.string();
        options.clockOffsetSeconds = clockOffset;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        world->Step(kFrame);  // the boot scene loads
        ASSERT_NE(world->GetSceneByBuildIndex(CoreScenes::kBoot), nullptr);
        // Created after the first frame, so it misses the change to LoadMain but is in time for
        // the first loading message. It belongs to this world: the pointer is stale after Quit
        // until the next Start replaces it.
        witness = GameObject::Create("Witness")->AddComponent<Witness>();
    }
    // Does nothing without a world, which lets the first Start call it. ApplicationQuit comes
    // before the destruction so that the game can still save its exit.
    void Quit() {
        if (!world) return;
        world->ApplicationQuit();
        world.reset();
    }
    Scene* Loaded(int index) const {
        Scene* s = world->GetSceneByBuildIndex(index);
        // A scene that is present but still loading counts as not loaded, so callers get null for
        // both cases.
        return s && s->isLoaded() ? s : nullptr;
    }
    bool RunUntilLoaded(int index, float maxSeconds) {
        return world->RunUntil([&] { return Loaded(index) != nullptr; }, maxSeconds, kFrame);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<World> world;
    Witness* witness = nullptr;
};

// Subscribed before the game exists, so it sees the boot scene's first change too.
struct EarlySubscriber {
    std::vector<std::tuple<GameState, GameState, float>> states;
    void OnState(GameState current, GameState last, Object*) {
        states.emplace_back(current, last, Time::time());
    }
    GameStateManager::StateDelegate Handler() {
        return GameStateManager::StateDelegate::Bind<&EarlySubscriber::OnState>(this);
    }
};

TEST_F(BootTest, FromBootScreenToFarmInTwoSeconds) {
    EarlySubscriber early;
    GameStateManager::OnStateChanged.Add(early.Handler());
    Start();
    ASSERT_TRUE(RunUntilLoaded(CoreScenes::kFarm, 3.f));
    // early lives on this test's stack while the delegate list is static, so it has to be taken
    // off before the test returns.
    GameStateManager::OnStateChanged.Remove(early.Handler());
    EXPECT_LE(Time::time(), 2.1f);
    EXPECT_GE(Time::time(), 2.f);
    using S = GameState;
    ASSERT_EQ(early.states.size(), 2u);
    EXPECT_EQ(std::get<0>(early.states[0]), S::LoadMain);
    EXPECT_EQ(std::get<1>(early.states[0]), S::None);
    EXPECT_EQ(std::get<0>(early.states[1]), S::SceneFarm);
    EXPECT_EQ(std::get<1>(early.states[1]), S::LoadMain);
    // The wait ends on a whole frame, so a frame and a half, 0.025 s, is allowed around the two
    // seconds.
    EXPECT_NEAR(std::get<2>(early.states[1]) - std::get<2>(early.states[0]), 2.f, 1.5f / 60.f);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->gameObject()->scene(), Loaded(CoreScenes::kFarm));
}

TEST_F(BootTest, LoadingScreenShowsThenHidesAtLeastOneSecondAfterTheLoad) {
    Start();
    ASSERT_TRUE(RunUntilLoaded(CoreScenes::kFarm, 3.f));
    const float loadedAt = Time::time();
    // Covers the second that the screen must stay up after the load, with half a second left for
    // the hide message to arrive.
    world->RunFor(1.5f, kFrame);
    ASSERT_EQ(witness->loading.size(), 2u);
    EXPECT_TRUE(witness->loading[0].first);
    EXPECT_FALSE(witness->loading[1].first);
    EXPECT_GE(witness->loading[1].second - witness->loading[0].second, 1.f);
    // Stricter than the check above, since the screen was shown before the load ended. The 1e-4
    // absorbs rounding in the summed frame times.
    EXPECT_GE(witness->loading[1].second, loadedAt + 1.f - 1e-4f);
    EXPECT_EQ(world->GetActiveScene(), Loaded(CoreScenes::kFarm));
}

TEST_F(BootTest, FirstAndSecondStart) {
    const auto before = WallClock::Now();
    Start();
    EXPECT_EQ(PlayerPrefSave::CountPlayGame(), 1);
    const std::string firstIdle = PlayerPrefSave::TimeTotalIdleDeco();
    const auto idle = WallClock::Parse(firstIdle);
    ASSERT_TRUE(idle) << firstIdle;
    // The moment of the first start, to the second, however long the start took.
    EXPECT_GE(double(*idle - before), -1.0);
    EXPECT_LE(double(*idle - WallClock::Now()), 1.0);

    Start(86400);  // a day later
    EXPECT_EQ(PlayerPrefSave::CountPlayGame(), 2);
    EXPECT_EQ(PlayerPrefSave::TimeTotalIdleDeco(), firstIdle);
    // Offsets count from the real clock and do not add up, so this is two days after the first
    // start, not three.
    Start(2 * 86400);
    EXPECT_EQ(PlayerPrefSave::CountPlayGame(), 3);
    EXPECT_EQ(PlayerPrefSave::TimeTotalIdleDeco(), firstIdle);
}

TEST_F(BootTest, QuittingRecordsTheMomentOnDisk) {
    Start();
    ASSERT_TRUE(RunUntilLoaded(CoreScenes::kFarm, 3.f));
    world->RunFor(0.5f, kFrame);
    Quit();
    // The game's own store must be gone first; what is opened next then shows what reached the
    // disk.
    ASSERT_EQ(KeyValueStore::Main(), nullptr);
    auto store = KeyValueStore::Open(dataDir);
    const auto exit = WallClock::Parse(store->GetString("TimeExit"));
    ASSERT_TRUE(exit) << store->GetString("TimeExit");
    EXPECT_NEAR(double(WallClock::Now() - *exit), 0, 2);
    EXPECT_EQ(store->GetInt("CountPlayGame"), 1);
}

// The farm catches up from TimeExit when it loads; a run quit before that caught nothing up and
// must leave the moment alone, or the time away is lost.
TEST_F(BootTest, QuittingBeforeTheFarmLoadedKeepsTheTimeAway) {
    Start();
    ASSERT_TRUE(RunUntilLoaded(CoreScenes::kFarm, 3.f));
    Quit();
    // The temporary store closes at the end of this statement, before Start opens the folder
    // again.
    const std::string left = KeyValueStore::Open(dataDir)->GetString("TimeExit");
    ASSERT_TRUE(WallClock::Parse(left)) << left;
    // The hour's offset makes a rewritten TimeExit differ from the first by about 3600 s, so the
    // comparison at the end cannot pass by chance.
    Start(3600);
    world->RunFor(1.f, kFrame);  // the boot screen: no farm yet
    ASSERT_EQ(Loaded(CoreScenes::kFarm), nullptr);
    Quit();
    EXPECT_EQ(KeyValueStore::Open(dataDir)->GetString("TimeExit"), left);
}

TEST_F(BootTest, RoomAndBackReloadsTheFarm) {
    Start();
    ASSERT_TRUE(RunUntilLoaded(CoreScenes::kFarm, 3.f));
    // Lets the first loading screen hide, so its message is not counted among those recorded after
    // the clear below.
    world->RunFor(1.2f, kFrame);
    // A Ref turns false once its object is destroyed, which is how the test sees that the first
    // farm is really gone.
    const Ref<GameManager> firstFarm = GameManager::instance;
    witness->states.clear();
    witness->loading.clear();

    GameStateManager::SceneDecoRoom(nullptr);
    ASSERT_TRUE(RunUntilLoaded(CoreScenes::kDecorRoom, 1.f));
    EXPECT_EQ(Loaded(CoreScenes::kFarm), nullptr);
    EXPECT_FALSE(firstFarm);
    world->RunFor(1.2f, kFrame);
    EXPECT_EQ(world->GetActiveScene(), Loaded(CoreScenes::kDecorRoom));

    GameStateManager::SceneFarm(nullptr);
    ASSERT_TRUE(RunUntilLoaded(CoreScenes::kFarm, 1.f));
    EXPECT_EQ(Loaded(CoreScenes::kDecorRoom), nullptr);
    world->RunFor(1.2f, kFrame);
    EXPECT_TRUE(GameManager::instance);
    EXPECT_EQ(world->GetActiveScene(), Loaded(CoreScenes::kFarm));
    // The boot scene stays loaded through both changes.
    EXPECT_NE(Loaded(CoreScenes::kBoot), nullptr);

    using S = GameState;
    ASSERT_EQ(witness->states.size(), 2u);
    // Each pair is the new state, then the one it replaced.
    EXPECT_EQ(std::make_pair(std::get<0>(witness->states[0]), std::get<1>(witness->states[0])),
              std::make_pair(S::SceneDecorRoom, S::SceneFarm));
    EXPECT_EQ(std::make_pair(std::get<0>(witness->states[1]), std::get<1>(witness->states[1])),
              std::make_pair(S::SceneFarm, S::SceneDecorRoom));
    ASSERT_EQ(witness->loading.size(), 4u);
    // Two trips, each a show and then a hide: even entries show, odd ones hide.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(witness->loading[i].first, i % 2 == 0) << i;
}

TEST_F(BootTest, LevelFourHidesItsMarkerFromTheFirstFarmFrame) {
    for (int level : {3, 4}) {
        Start();
        // Written after the boot frame but before the farm loads, so the farm reads it on
        // starting. Level 3 leaves the marker active, level 4 hides it.
        PlayerPrefSave::SetLevelCurrent(level);
        ASSERT_TRUE(RunUntilLoaded(CoreScenes::kFarm, 3.f));
        // Start has run in the load's own frame, before anything was drawn.
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(GameManager::instance->objUnlockLevel4->activeSelf(), level < 4) << level;
    }
}

TEST_F(BootTest, BackendBalancesReplaceTheSavedOnesOnlyOnceRead) {
    Start();
    PlayerPrefSave::SetGold(55);
    // The test stands in for the server's answer by writing the manager's fields itself.
    PlayfabManager* backend = PlayfabManager::Instance.Get();
    ASSERT_NE(backend, nullptr);
    backend->player_coins = 1234;  // not read yet: must not be taken for the balance
    // The farm loads about two seconds in, so 2.2 s takes the game past the point where balances
    // would be replaced.
    world->RunFor(2.2f, kFrame);
    EXPECT_EQ(PlayerPrefSave::Gold(), 55);

    Start();
    // Fetched again, because the restart destroyed the manager that the pointer referred to.
    backend = PlayfabManager::Instance.Get();
    backend->player_coins = 1234;
    backend->player_rubies = 77;
    // The one condition that was missing in the first run; with it set, 1234 replaces the saved
    // 55.
    backend->inventoryReceived = true;
    world->RunFor(2.2f, kFrame);
    EXPECT_EQ(PlayerPrefSave::Gold(), 1234);
    EXPECT_EQ(PlayerPrefSave::Gem(), 77);
}

TEST_F(BootTest, AttributionGetsTheBackendPlayerIdAfterOneAndAHalfSeconds) {
    Start();
    // Set after the install, so the id must be read when the delay ends and not when the game
    // starts.
    PlayfabManager::Instance->playerId = "player-42";
    ASSERT_NE(SingularManager::singularLinkHandler(), nullptr);
    // Start has already stepped one frame: this reaches about 1.42 s, short of the 1.5, and the
    // next 0.2 s reaches about 1.62.
    world->RunFor(1.4f, kFrame);
    EXPECT_EQ(SingularManager::customUserId(), "");
    world->RunFor(0.2f, kFrame);
    EXPECT_EQ(SingularManager::customUserId(), "player-42");
}

TEST_F(BootTest, FrameRateAndWholeSecondProductTimes) {
    // Loaded apart from the game as the untouched reference. Start leaves contentDir at its
    // default, so both must be the same content for the lists to match index by index.
    const GameDataLoad authored = LoadGameData(HM_CONTENT_DIR);
    ASSERT_TRUE(authored.ok());
    Start();
    EXPECT_EQ(Time::targetFrameRate(), 60);
    const auto& booted = DataManager::instance->dataProduct.listProduct;
    ASSERT_EQ(booted.size(), authored.data.dataProduct.listProduct.size());
    int cut = 0;
    for (size_t i = 0; i < booted.size(); ++i) {
        const float before = authored.data.dataProduct.listProduct[i].timeProduce;
        // Truncated, not rounded: 2.75 would become 2.
        EXPECT_EQ(booted[i].timeProduce, std::trunc(before)) << i;
        cut += booted[i].timeProduce != before;
    }
    // With no fraction in the content the loop passes even if nothing is ever cut, so the test
    // reports a skip rather than a success.
    if (cut == 0) GTEST_SKIP() << "every authored production time is already whole";
}

TEST(BootContentTest, BrokenContentStopsTheInstallWithTheLoadersMessages) {
    World world;
    GameOptions options;
    options.memoryStore = true;
    // This folder is never created, so the loader fails on its first missing file; the in-memory
    // store keeps the test from needing a data folder.
    options.contentDir = (std::filesystem::temp_directory_path() / "hollowmead-no-such-content").string();
    std::ostringstream errors;
    EXPECT_FALSE(InstallGame(world, options, errors));
    EXPECT_NE(errors.str().find("products.json"), std::string::npos) << errors.str();
}

}  // namespace
